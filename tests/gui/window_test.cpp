// The main window on the offscreen platform: its controls as designed, the
// fields through which runs read and show numbers, the "finished" box and
// the error dialog at the boundary of a run.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>
#include <clocale>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>

#include "app/NumberText.h"
#include "app/ParvelinApplication.h"
#include "app/SampleFiles.h"
#include "app/uParvelin.h"
#include "tests/gui/ModalBox.h"
#include "tests/gui/ShownText.h"

using namespace parvelin;

namespace {

const QColor ResultColour(210, 255, 255);
const QColor PanelColour(98, 0, 187);
const QPoint GroupBoxClientOrigin(2, 16);

struct ControlRow {
    const char* Name;
    const char* Kind;
    const char* Parent;  // "" for the window itself
    const char* Text;    // caption or initial text, "." standing for the user's separator
    const char* Label;   // the label of a labelled edit
    QRect Geometry;      // within the parent's client area
    bool Result;         // a result field in the result colour
};

const ControlRow Controls[] = {
    {"LineButt", "QPushButton", "", "Line y=x", nullptr, {8, 46, 257, 25}, false},
    {"distexpTxt", "QLineEdit", "", "2", "Alpha (distance exp)", {392, 24, 212, 21}, false},
    {"XweightTxt", "QLineEdit", "", "1", "sx", {392, 64, 212, 21}, false},
    {"YweightTxt", "QLineEdit", "", "1", "sy", {392, 97, 212, 21}, false},
    {"noisetxt", "QLineEdit", "", "0", "Add noise U[-a...a]:", {392, 128, 212, 21}, false},
    {"dcorrTxt", "QLineEdit", "", "", "distCorr:", {392, 204, 212, 21}, true},
    {"scorrTxt", "QLineEdit", "", "", "simCorr:", {392, 169, 212, 21}, true},
    {"MaxSxyChk", "QCheckBox", "", "Maximize simCorr with resppect to sx and sy", nullptr, {8, 8, 232, 19}, false},
    {"Xbutt", "QPushButton", "", "2 Lines X-shape", nullptr, {8, 77, 257, 25}, false},
    {"SineLineButt", "QPushButton", "", "Sine plus Line", nullptr, {8, 108, 257, 25}, false},
    {"RandBoxButt", "QPushButton", "", "Random dots in box", nullptr, {8, 139, 257, 25}, false},
    {"CircleButt", "QPushButton", "", "Circle", nullptr, {8, 170, 257, 25}, false},
    {"ParaboloidButt", "QPushButton", "", "Paraboloid", nullptr, {8, 201, 257, 25}, false},
    {"CmplxLinButt", "QPushButton", "", "Cmplx linear", nullptr, {8, 260, 257, 25}, false},
    {"GroupBox1", "QGroupBox", "", "Cmplx regression coefficient", nullptr, {346, 260, 258, 56}, false},
    {"ReTxt", "QLineEdit", "GroupBox1", "0.5", "Re", {22, 7, 89, 21}, false},
    {"ImTxt", "QLineEdit", "GroupBox1", "-1", "Im", {150, 7, 89, 21}, false},
    {"GroupBox2", "QGroupBox", "", "simCoh", nullptr, {297, 332, 359, 56}, false},
    {"totsimtxt", "QLineEdit", "GroupBox2", "0", "Tot", {27, 7, 89, 21}, true},
    {"resimtxt", "QLineEdit", "GroupBox2", "0", "Re", {139, 7, 89, 21}, true},
    {"imsimtxt", "QLineEdit", "GroupBox2", "0", "Im", {251, 7, 89, 21}, true},
    {"GroupBox3", "QGroupBox", "", "distCoh", nullptr, {297, 404, 359, 56}, false},
    {"totdisttxt", "QLineEdit", "GroupBox3", "0", "Tot", {27, 7, 89, 21}, true},
    {"redisttxt", "QLineEdit", "GroupBox3", "0", "Re", {139, 7, 89, 21}, true},
    {"imdisttxt", "QLineEdit", "GroupBox3", "0", "Im", {251, 7, 89, 21}, true},
    {"CmplxQuadButt", "QPushButton", "", "Cmplx quadratic", nullptr, {8, 291, 257, 25}, false},
    {"CmplxSqrtButt", "QPushButton", "", "Cmplx square root", nullptr, {8, 322, 257, 25}, false},
    {"CmplxLogButt", "QPushButton", "", "Cmplx log", nullptr, {8, 353, 257, 25}, false},
    {"Panel1", "QFrame", "", "", nullptr, {8, 237, 648, 10}, false},
};

const char* const TabOrder[] = {
    "LineButt",     "distexpTxt",    "XweightTxt",  "YweightTxt",    "noisetxt",
    "dcorrTxt",     "scorrTxt",      "MaxSxyChk",   "Xbutt",         "SineLineButt",
    "RandBoxButt",  "CircleButt",    "ParaboloidButt", "CmplxLinButt", "ReTxt",
    "ImTxt",        "totsimtxt",     "resimtxt",    "imsimtxt",      "totdisttxt",
    "redisttxt",    "imdisttxt",     "CmplxQuadButt", "CmplxSqrtButt", "CmplxLogButt",
};

QString DecimalSeparator() { return QLocale::system().decimalPoint(); }

// A number text with "." replaced by the user's decimal separator.
QString Localised(const char* Text) {
    return QString::fromLatin1(Text).replace(QLatin1Char('.'), DecimalSeparator());
}

QString ControlText(const QWidget* Control) {
    if (auto* Button = qobject_cast<const QAbstractButton*>(Control)) return Button->text();
    if (auto* Edit = qobject_cast<const QLineEdit*>(Control)) return Edit->text();
    if (auto* Box = qobject_cast<const QGroupBox*>(Control)) return Box->title();
    return QString();
}

// Closes the error dialog as the user would: with a key on the focused
// button, the dialog's close button, or a click on OK or Cancel.
void Dismiss(QMessageBox* Box, const QString& How) {
    QWidget* Focused = Box->focusWidget() ? Box->focusWidget() : Box;
    if (How == QLatin1String("Escape")) {
        QTest::keyClick(Focused, Qt::Key_Escape);
    } else if (How == QLatin1String("Return")) {
        QTest::keyClick(Focused, Qt::Key_Return);
    } else if (How == QLatin1String("close")) {
        Box->close();
    } else {
        Press(Box, How == QLatin1String("OK") ? QMessageBox::Ok : QMessageBox::Cancel);
    }
}

// Whether the label shows the whole of its text within the box: wrapped at
// its blanks, the text needs no more than the label's size.
bool ShowsWholeText(const QLabel* Label, const QWidget* Box) {
    const QRect Needed = Label->fontMetrics().boundingRect(QRect(0, 0, Label->width(), 1 << 20), Qt::TextWordWrap,
                                                           Label->text());
    return Needed.width() <= Label->width() && Needed.height() <= Label->height() &&
           Box->rect().contains(QRect(Label->mapTo(Box, QPoint()), Label->size()));
}

// An object whose event handler fails outside any run.
class Failing : public QObject {
protected:
    bool event(QEvent*) override { throw std::runtime_error("escaped"); }
};

}  // namespace

class WindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TfSimCorr> Window;
    int ExitCode = -1;

    template <typename T>
    T* Control(const char* Name) {
        const QList<T*> Found = Window->findChildren<T*>(QString::fromLatin1(Name));
        return Found.size() == 1 ? Found.first() : nullptr;
    }

private slots:
    void init() {
        ExitCode = -1;
        ParvelinApplication::instance()->ExitHook = [this](int Code) { ExitCode = Code; };
        Window = std::make_unique<TfSimCorr>();
        Window->show();
        QVERIFY(QTest::qWaitForWindowExposed(Window.get()));
    }

    void cleanup() { Window.reset(); }

    void windowIsTheDesignedOne() {
        QCOMPARE(fSimCorr, Window.get());
        QCOMPARE(Window->windowTitle(), QStringLiteral("Parvelin"));
        QCOMPARE(Window->size(), QSize(675, 469));
        QCOMPARE(Window->grab().size(), QSize(675, 469));
        // Controls are placed, not laid out: the window never cuts them off.
        QCOMPARE(Window->minimumSize(), QSize(675, 469));
        Window->resize(400, 300);
        QCOMPARE(Window->size(), QSize(675, 469));
        const QPoint Offset = Window->geometry().center() - Window->screen()->availableGeometry().center();
        QVERIFY2(Offset.manhattanLength() <= 2, "the window is not centred on the screen");
        QCOMPARE(Window->font().family(), QStringLiteral("Tahoma"));
        QCOMPARE(Window->font().pixelSize(), 11);
        QCOMPARE(Window->font(), Window->LineButt->font());
    }

    void runStateStartsAtZero() {
        const RunState& State = *Window;
        QCOMPARE(State.N, 0);
        for (const Real Value : {State.Alpha, State.XX, State.YY, State.XY, State.SimTotCoh,
                                 State.SimReCoh, State.SimImCoh}) {
            QCOMPARE(static_cast<double>(Value), 0.0);
        }
        for (const DataMatrix* Matrix : {&State.XRe, &State.XIm, &State.YRe, &State.YIm, &State.X, &State.Y}) {
            for (int I = 1; I <= MaxN; ++I) {
                for (int K = 1; K <= MaxV; ++K) QVERIFY((*Matrix)[I][K] == 0);
            }
        }
    }

    void controlsAreAsDesigned() {
        for (const ControlRow& Row : Controls) {
            const QByteArray Where = QByteArray("control ") + Row.Name;
            QWidget* Widget = Control<QWidget>(Row.Name);
            QVERIFY2(Widget, Where + " missing or not unique");
            QCOMPARE(QByteArray(Widget->metaObject()->className()), QByteArray(Row.Kind));
            QWidget* Parent = *Row.Parent ? Control<QWidget>(Row.Parent) : Window.get();
            QVERIFY2(Widget->parentWidget() == Parent, Where + " has the wrong parent");

            const QRect Expected = Row.Geometry.translated(*Row.Parent ? GroupBoxClientOrigin : QPoint());
            QCOMPARE(Widget->pos(), Expected.topLeft());
            QCOMPARE(Widget->height(), Expected.height());
            // The check box may grow to show its whole caption.
            if (qobject_cast<QCheckBox*>(Widget)) {
                QCOMPARE(Widget->width(), std::max(Expected.width(), Widget->sizeHint().width()));
            } else {
                QCOMPARE(Widget->width(), Expected.width());
            }

            QCOMPARE(ControlText(Widget), qobject_cast<QLineEdit*>(Widget) ? Localised(Row.Text)
                                                                           : QString::fromUtf8(Row.Text));

            if (auto* Edit = qobject_cast<QLineEdit*>(Widget)) {
                QCOMPARE(Edit->palette().color(QPalette::Base) == ResultColour, Row.Result);
                QVERIFY2(!Edit->isReadOnly(), Where + " does not accept typing");
            }
            if (Row.Label) {
                auto* Label = Control<QLabel>(QByteArray(Row.Name).append("Label").constData());
                QVERIFY2(Label, Where + " has no label");
                QCOMPARE(Label->text(), QString::fromUtf8(Row.Label));
                QCOMPARE(Label->parentWidget(), Parent);
                QCOMPARE(Label->buddy(), Widget);
                QVERIFY(Label->alignment() & Qt::AlignRight);
                QCOMPARE(Label->geometry().right() + 1 + 3, Widget->x());
                QCOMPARE(Label->y(), Widget->y() + (Widget->height() - Label->height()) / 2);
                QVERIFY2(Label->width() >= Label->fontMetrics().horizontalAdvance(Label->text()),
                         Where + " label clips its text");
            }
        }
        QVERIFY(!Window->MaxSxyChk->isChecked());
        QVERIFY(Window->Panel1->autoFillBackground());
        QCOMPARE(Window->Panel1->palette().color(QPalette::Window), PanelColour);
    }

    void resultFieldsStartEmptyOrZero() {
        QCOMPARE(Window->dcorrTxt->text(), QString());
        QCOMPARE(Window->scorrTxt->text(), QString());
        for (QLineEdit* Field : {Window->totsimtxt, Window->resimtxt, Window->imsimtxt,
                                 Window->totdisttxt, Window->redisttxt, Window->imdisttxt}) {
            QCOMPARE(Field->text(), QStringLiteral("0"));
        }
    }

    void coloursReachTheScreen() {
        const QImage Shot = Window->grab().toImage();
        QCOMPARE(Shot.pixelColor(300, 241), PanelColour);
        QCOMPARE(Shot.pixelColor(500, 214), ResultColour);                   // dcorrTxt
        QCOMPARE(Shot.pixelColor(297 + 2 + 27 + 70, 404 + 16 + 17), ResultColour);  // totdisttxt
        QVERIFY(Shot.pixelColor(500, 138) != ResultColour);                  // noisetxt
    }

    // With the wine Tahoma font the labels take the designed boxes.
    void tahomaGivesTheDesignedLabels() {
        if (!QFile::exists(QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"))) {
            QSKIP("fonts-wine is not installed; the system sans font stands in");
        }
        QCOMPARE(QFontInfo(Window->font()).family(), QStringLiteral("Tahoma"));
        QCOMPARE(Control<QLabel>("distexpTxtLabel")->geometry(), QRect(289, 27, 100, 14));
        QCOMPARE(Window->MaxSxyChk->width(), 242);
    }

    void tabOrderFollowsTheDesign() {
        QStringList Chain;
        for (QWidget* Next = Window->nextInFocusChain(); Next != Window.get(); Next = Next->nextInFocusChain()) {
            if (Next->focusPolicy() & Qt::TabFocus) Chain << Next->objectName();
        }
        QStringList Expected;
        for (const char* Name : TabOrder) Expected << QString::fromLatin1(Name);
        QCOMPARE(Chain, Expected);
    }

    void fieldsReadAndShowNumbersInTheUsersNotation() {
        Window->noisetxt->setText(Localised(" 1.5e2 "));
        QCOMPARE(static_cast<double>(Window->ReadNumber(FieldId::noisetxt)), 150.0);
        Window->noisetxt->setText(QStringLiteral("1e3"));
        QCOMPARE(static_cast<double>(Window->ReadNumber(FieldId::noisetxt)), 1000.0);
        QVERIFY(Window->ReadNumber(FieldId::ReTxt) == 0.5L);

        Window->noisetxt->setText(QStringLiteral(" x "));
        try {
            Window->ReadNumber(FieldId::noisetxt);
            QFAIL("\" x \" was read as a number");
        } catch (const InvalidFloat& Error) {
            QCOMPARE(QString::fromUtf8(Error.what()), QStringLiteral("\" x \" is an invalid float"));
        }

        Window->ShowNumber(FieldId::scorrTxt, 0.0000012L);
        QCOMPARE(Window->scorrTxt->text(), Localised("1.2E-6"));
        Window->ShowNumber(FieldId::XweightTxt, 0.123456789012345678L);
        QCOMPARE(Window->XweightTxt->text(), Localised("0.12345678901235"));
        QVERIFY(Window->ReadNumber(FieldId::XweightTxt) == 0.12345678901235L);

        // Every field id reaches the control of its name.
        for (int Id = 0; Id < FieldCount; ++Id) {
            const FieldId Field = static_cast<FieldId>(Id);
            Window->ShowNumber(Field, Id + 0.25L);
            auto* Edit = Control<QLineEdit>(FieldName(Field));
            QVERIFY(Edit);
            QCOMPARE(Edit->text(), Localised(QByteArray::number(Id).append(".25").constData()));
            QVERIFY(Window->ReadNumber(Field) == Id + 0.25L);
        }
    }

    // A number wider than its field shows from its first character, also
    // where the field showed the end of a longer text before.
    void fieldsShowANumberFromItsStart() {
        for (int Id = 0; Id < FieldCount; ++Id) {
            const FieldId Field = static_cast<FieldId>(Id);
            auto* Edit = Control<QLineEdit>(FieldName(Field));
            Edit->setText(QString(60, QLatin1Char('9')));
            QVERIFY(!ShowsItsStart(Edit));
            Window->ShowNumber(Field, -0.000123456789012345L);
            QVERIFY2(ShowsItsStart(Edit), FieldName(Field));
        }
    }

    void checkBoxIsReadAsItIsAtTheMoment() {
        QVERIFY(!Window->MaximizeChecked());
        QTest::mouseClick(Window->MaxSxyChk, Qt::LeftButton, {}, QPoint(7, 9));
        QVERIFY(Window->MaximizeChecked());
        QTest::mouseClick(Window->MaxSxyChk, Qt::LeftButton, {}, QPoint(7, 9));
        QVERIFY(!Window->MaximizeChecked());
    }

    void finishedIsAModalBoxWithOk() {
        ModalBox Box;
        OnNextModalBox(&Box, [](QMessageBox* Open) { Press(Open, QMessageBox::Ok); });
        Window->ReportFinished();
        QVERIFY(Box.Seen);
        QCOMPARE(Box.Text, QStringLiteral("finished"));
        QCOMPARE(Box.Title, QStringLiteral("Parvelin"));
        QCOMPARE(Box.Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QVERIFY(Box.Modal);
    }

    void runShowsTheBusyCursorUntilItFinishes() {
        int CursorDuringRun = -1;
        ModalBox Box;
        OnNextModalBox(&Box, [](QMessageBox* Open) { Press(Open, QMessageBox::Ok); });
        Window->Run([&] {
            CursorDuringRun = QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : -1;
            Window->ReportFinished();
        });
        QCOMPARE(CursorDuringRun, int(Qt::WaitCursor));
        QVERIFY(Box.Seen);
        QCOMPARE(Box.Cursor, int(Qt::ArrowCursor));
        QVERIFY(QApplication::overrideCursor() == nullptr);
        QCOMPARE(ExitCode, -1);
    }

    void errorOkLeavesAnIdleUsableWindow() {
        Window->noisetxt->clear();
        ModalBox Error;
        OnNextModalBox(&Error, [](QMessageBox* Open) { Press(Open, QMessageBox::Ok); });
        Window->Run([&] {
            Window->ShowNumber(FieldId::dcorrTxt, 0.5L);
            Window->ReadNumber(FieldId::noisetxt);
            Window->ShowNumber(FieldId::scorrTxt, 1);
        });
        QVERIFY(Error.Seen);
        QCOMPARE(Error.Text, QStringLiteral("\"\" is an invalid float"));
        QCOMPARE(Error.ObjectName, QStringLiteral("errorBox"));
        QCOMPARE(Error.Buttons, QMessageBox::Ok | QMessageBox::Cancel);
        QVERIFY(Error.Modal);
        QCOMPARE(Error.Cursor, -1);
        QCOMPARE(ExitCode, -1);
        // The steps before the failure stay done, the later ones never ran.
        QCOMPARE(Window->dcorrTxt->text(), Localised("0.5"));
        QCOMPARE(Window->scorrTxt->text(), QString());

        QVERIFY(QApplication::activeModalWidget() == nullptr);
        QVERIFY(QApplication::overrideCursor() == nullptr);
        QVERIFY(Window->isEnabled());
        Window->activateWindow();
        Window->noisetxt->setFocus();
        QTest::keyClicks(Window->noisetxt, QStringLiteral("2"));
        QCOMPARE(Window->noisetxt->text(), QStringLiteral("2"));
        ModalBox Finished;
        OnNextModalBox(&Finished, [](QMessageBox* Open) { Press(Open, QMessageBox::Ok); });
        Window->Run([&] {
            Window->ShowNumber(FieldId::scorrTxt, Window->ReadNumber(FieldId::noisetxt));
            Window->ReportFinished();
        });
        QVERIFY(Finished.Seen);
        QCOMPARE(Finished.Text, QStringLiteral("finished"));
        QCOMPARE(Window->scorrTxt->text(), QStringLiteral("2"));
    }

    void errorCancelEndsTheProgram() {
        ModalBox Error;
        OnNextModalBox(&Error, [](QMessageBox* Open) { Press(Open, QMessageBox::Cancel); });
        Window->Run([] { throw std::runtime_error("Disk Full"); });
        QVERIFY(Error.Seen);
        QCOMPARE(Error.Text, QStringLiteral("Disk Full"));
        QCOMPARE(ExitCode, 1);
    }

    void onlyCancelEndsTheProgram_data() {
        QTest::addColumn<QString>("How");
        QTest::addColumn<int>("Exit");
        QTest::newRow("OK") << "OK" << -1;
        QTest::newRow("Return on the default button") << "Return" << -1;
        QTest::newRow("Escape") << "Escape" << -1;
        QTest::newRow("close button") << "close" << -1;
        QTest::newRow("Cancel") << "Cancel" << 1;
    }

    void onlyCancelEndsTheProgram() {
        QFETCH(QString, How);
        QFETCH(int, Exit);
        ModalBox Error;
        bool OkIsDefault = false;
        OnNextModalBox(&Error, [&](QMessageBox* Open) {
            OkIsDefault = Open->defaultButton() == Open->button(QMessageBox::Ok);
            Dismiss(Open, How);
        });
        Window->Run([] { throw std::runtime_error("Disk Full"); });
        QVERIFY(Error.Seen);
        QVERIFY(OkIsDefault);
        QCOMPARE(ExitCode, Exit);
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }

    void invalidTextsStayReadable_data() {
        QTest::addColumn<QString>("Typed");
        QTest::addColumn<bool>("Shortened");
        QTest::newRow("ordinary") << " x " << false;
        QTest::newRow("looks like markup") << "<b>1</b>" << false;
        QTest::newRow("300 characters in words") << QStringLiteral("12345 ").repeated(50) << false;
        QTest::newRow("300 digits") << QStringLiteral("1").append(QString(299, QLatin1Char('0'))) << true;
    }

    // The message wraps between its words; a word too wide for a screen of
    // 1024 pixels is shortened in its middle, the whole message then in the
    // details.
    void invalidTextsStayReadable() {
        QFETCH(QString, Typed);
        QFETCH(bool, Shortened);
        const QString Full = QLatin1Char('"') + Typed + QStringLiteral("\" is an invalid float");
        Window->noisetxt->setText(Typed);
        ModalBox Error;
        QString Details;
        QString Expanded;
        bool Whole = false;
        int Width = 0;
        int ExpandedWidth = 0;
        OnNextModalBox(&Error, [&](QMessageBox* Open) {
            Details = Open->detailedText();
            Whole = ShowsWholeText(Open->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")), Open);
            Width = Open->frameGeometry().width();
            for (QAbstractButton* Button : Open->buttons()) {
                if (Open->buttonRole(Button) == QMessageBox::ActionRole) Button->click();
            }
            if (auto* DetailsView = Open->findChild<QTextEdit*>()) Expanded = DetailsView->toPlainText();
            ExpandedWidth = Open->frameGeometry().width();
            Press(Open, QMessageBox::Ok);
        });
        Window->Run([&] { Window->ReadNumber(FieldId::noisetxt); });
        QVERIFY(Error.Seen);
        QVERIFY2(Whole, qPrintable(Error.Text));
        QVERIFY2(Width <= 1024 && ExpandedWidth <= 1024, qPrintable(QString::number(Width)));
        QCOMPARE(ExitCode, -1);
        if (Shortened) {
            QVERIFY(Error.Text.size() < Full.size());
            QVERIFY(Error.Text.contains(QChar(0x2026)));
            QVERIFY(Error.Text.startsWith(QStringLiteral("\"1000")));
            QVERIFY(Error.Text.endsWith(QStringLiteral("000\" is an invalid float")));
            QCOMPARE(Details, Full);
            QCOMPARE(Expanded, Full);
        } else {
            QCOMPARE(Error.Text, Full);
            QCOMPARE(Details, QString());
        }
    }

    void errorsOutsideARunStillReachTheDialog() {
        Failing Object;
        QEvent Event(QEvent::User);
        ModalBox Error;
        OnNextModalBox(&Error, [](QMessageBox* Open) { Press(Open, QMessageBox::Ok); });
        QVERIFY(!QCoreApplication::sendEvent(&Object, &Event));
        QVERIFY(Error.Seen);
        QCOMPARE(Error.Text, QStringLiteral("escaped"));
        QCOMPARE(ExitCode, -1);
    }

    // The fields follow the user's locale; the C library keeps "C", so sample
    // files and other machine-readable output keep their ".".
    void userLocaleStaysInTheFields() {
        const QString Expected = qEnvironmentVariable("PARVELIN_EXPECTED_DECIMAL_SEPARATOR");
        if (Expected.isEmpty()) QSKIP("PARVELIN_EXPECTED_DECIMAL_SEPARATOR names no locale to check");
        QCOMPARE(DecimalSeparator(), Expected);
        QCOMPARE(Window->ReTxt->text(), Localised("0.5"));
        if (Expected != QStringLiteral(".")) {
            Window->ReTxt->setText(QStringLiteral("0.5"));
            QVERIFY_THROWS_EXCEPTION(InvalidFloat, Window->ReadNumber(FieldId::ReTxt));
        }

        QCOMPARE(QByteArray(std::setlocale(LC_NUMERIC, nullptr)), QByteArray("C"));
        char Printed[16];
        std::snprintf(Printed, sizeof Printed, "%.1f", 0.5);
        QCOMPARE(QByteArray(Printed), QByteArray("0.5"));

        QTemporaryDir Folder;
        QVERIFY(Folder.isValid());
        const QString Previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(Folder.path()));
        Window->X[1][1] = 0.5L;
        Window->Y[1][1] = -0.25L;
        WriteTxt1("Line.txt", 1, Window->X, Window->Y);
        std::ifstream File("Line.txt", std::ios::binary);
        const std::string Written((std::istreambuf_iterator<char>(File)), std::istreambuf_iterator<char>());
        QVERIFY(QDir::setCurrent(Previous));
        QCOMPARE(QByteArray::fromStdString(Written), QByteArray("  5.000000E-0001 -2.500000E-0001\r\n"));
    }
};

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ParvelinApplication Application(argc, argv);
    WindowTest Test;
    return QTest::qExec(&Test, argc, argv);
}

#include "window_test.moc"
