// The main window on the offscreen platform: its controls as designed, the
// fields through which runs read and show numbers, the "finished" box and
// the error dialog at the boundary of a run.
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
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

#include "run/NumberText.h"
#include "window/ParvelinApplication.h"
#include "run/SampleFiles.h"
#include "window/OpenTableDialog.h"
#include "window/WindowLayout.h"
#include "window/uParvelin.h"
#include "tests/gui/ModalBox.h"
#include "tests/gui/ShownText.h"
#include "tests/gui/WindowSuite.h"

using namespace parvelin;

namespace {

// Checks the main window through clicks, keys, menu entries and dropped files, and through the
// modal boxes that end a run. Such a box holds up the click that caused it, so a test first
// registers a handler with OnNextModalBox; the handler inspects and closes the open box, and the
// test reads the noted ModalBox once the click has returned. ExitCode tells how a box was
// answered: 1 after Cancel in an error box, -1 while the program goes on. Each test function and
// each data row gets a new window from init().
bool TakesTabFocus(ControlKind Kind) { return Kind != ControlKind::GroupBox && Kind != ControlKind::Panel; }

QString DecimalSeparator() { return QLocale::system().decimalPoint(); }

// A number text with "." replaced by the user's decimal separator.
QString Localised(const char* Text) {
    // With a decimal comma " 1.5e-1 " becomes " 1,5e-1 ". Every "." is replaced, so the text
    // should hold none that is not a decimal point.
    return QString::fromLatin1(Text).replace(QLatin1Char('.'), DecimalSeparator());
}

// Closes the error dialog as the user would: with a key on the focused
// button, the dialog's close button, or a click on OK or Cancel.
void Dismiss(QMessageBox* Box, const QString& How) {
    // Keys go to the widget that has the focus within the box, or to the box itself when none has.
    QWidget* Focused = Box->focusWidget() ? Box->focusWidget() : Box;
    if (How == QLatin1String("Escape")) {
        QTest::keyClick(Focused, Qt::Key_Escape);
    } else if (How == QLatin1String("Return")) {
        QTest::keyClick(Focused, Qt::Key_Return);
    } else if (How == QLatin1String("close")) {
        Box->close();
    } else {
        // Whatever is not one of the names above or "OK" presses Cancel, so a misspelt name in a
        // data row would end the program.
        Press(Box, How == QLatin1String("OK") ? QMessageBox::Ok : QMessageBox::Cancel);
    }
}

// Whether the label shows the whole of its text within the box: wrapped at
// its blanks, the text needs no more than the label's size.
bool ShowsWholeText(const QLabel* Label, const QWidget* Box) {
    // The height of 1 << 20 pixels is merely a limit that no message reaches; the label's own
    // width decides where the lines wrap.
    const QRect Needed = Label->fontMetrics().boundingRect(QRect(0, 0, Label->width(), 1 << 20), Qt::TextWordWrap,
                                                           Label->text());
    // A word wider than the label is not broken by the wrapping, so the width needs its own check
    // besides the height.
    return Needed.width() <= Label->width() && Needed.height() <= Label->height() &&
           Box->rect().contains(QRect(Label->mapTo(Box, QPoint()), Label->size()));
}

// An object whose event handler fails outside any run.
class Failing : public QObject {
protected:
    // Throws for an event of whatever type, so sending one is enough to bring an exception into
    // the event delivery.
    bool event(QEvent*) override { throw std::runtime_error("escaped"); }
};

}  // namespace

// QtTest runs the functions under "private slots" as tests, apart from init(), cleanup() and those
// ending in _data; helpers therefore stay in the plain private part.
class WindowTest : public WindowSuite {
    Q_OBJECT

private:
    // Runs the button's experiment and answers the box that ends it.
    ModalBox Click(const char* Button, QMessageBox::StandardButton Answer = QMessageBox::Ok) {
        ModalBox Box;
        // Registered before the click, since mouseClick does not return until the box is closed;
        // Box lives on the stack for all that time.
        OnNextModalBox(&Box, [Answer](QMessageBox* Open) { Press(Open, Answer); });
        QTest::mouseClick(Control<QPushButton>(Button), Qt::LeftButton);
        return Box;
    }

    QString Text(const char* Field) { return Control<QLineEdit>(Field)->text(); }
    void SetText(const char* Field, const QString& Text) { Control<QLineEdit>(Field)->setText(Text); }

private slots:
    void init() { StartWindow(); }
    void cleanup() { StopWindow(); }

    void windowIsTheDesignedOne() {
        // The global pointer has to name the window that the suite holds.
        QCOMPARE(fSimCorr, Window.get());
        QCOMPARE(Window->windowTitle(), QStringLiteral("Parvelin"));
        // The menu bar sits above the designed form, which keeps its size.
        QVERIFY(Window->Menus()->height() > 0);
        QCOMPARE(Window->Form()->geometry(), QRect(QPoint(0, Window->Menus()->height()), FormSize()));
        QCOMPARE(Window->size(), WindowSize());
        QCOMPARE(Window->grab().size(), WindowSize());
        // Controls are placed, not laid out: the window never cuts them off.
        QCOMPARE(Window->minimumSize(), WindowSize());
        Window->resize(400, 300);
        QCOMPARE(Window->size(), WindowSize());
        // Whole pixels cannot centre every size exactly, hence the tolerance of 2 for both
        // directions together.
        const QPoint Offset = Window->geometry().center() - Window->screen()->availableGeometry().center();
        QVERIFY2(Offset.manhattanLength() <= 2, "the window is not centred on the screen");
        QCOMPARE(Window->font().family(), QStringLiteral("Tahoma"));
        QCOMPARE(Window->font().pixelSize(), 11);
        QCOMPARE(Window->font(), Control<QPushButton>("LineButt")->font());
        // There is no last run before the first one has finished; a failed run leaves it null as
        // well, see errorOkLeavesAnIdleUsableWindow().
        QVERIFY(!Window->LastRun());
    }

    // What the table must guarantee: no two controls (labels included) of
    // one parent overlap, and each lies inside its parent.
    void nothingOverlapsAndEverythingIsInside() {
        const QList<QWidget*> Parents = {Window->Form(), Control<QWidget>("GroupBox1"), Control<QWidget>("GroupBox2"),
                                         Control<QWidget>("GroupBox3")};
        for (QWidget* Parent : Parents) {
            // Only direct children: geometry() is relative to the parent, so rectangles from
            // different levels could not be compared.
            const QList<QWidget*> Children = Parent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
            QVERIFY(!Children.isEmpty());
            for (int A = 0; A < Children.size(); ++A) {
                const QByteArray Name = Children[A]->objectName().toLatin1();
                QVERIFY2(Parent->rect().contains(Children[A]->geometry()), Name + " reaches outside its parent");
                // Starting after A takes each pair once and never compares a control with itself.
                // Controls that merely touch share no pixel and pass.
                for (int B = A + 1; B < Children.size(); ++B) {
                    QVERIFY2(!Children[A]->geometry().intersects(Children[B]->geometry()),
                             Name + " overlaps " + Children[B]->objectName().toLatin1());
                }
            }
        }
    }

    // The menu bar names every feature with its shortcut, and each entry
    // reaches its feature.
    void menuBarLeadsToEveryFeature() {
        QStringList Entries;
        // One string per menu, such as "&View: Show sample F2": the menu's text, then its entries
        // with their shortcuts, separators left out. Comparing the whole list also fixes the order
        // of menus and entries.
        for (QAction* Menu : Window->Menus()->actions()) {
            QStringList Items;
            for (QAction* Item : Menu->menu()->actions())
                if (!Item->isSeparator())
                    Items << Item->text() + (Item->shortcut().isEmpty() ? QString()
                                                                        : QStringLiteral(" ") + Item->shortcut().toString());
            Entries << Menu->text() + QStringLiteral(": ") + Items.join(QStringLiteral(", "));
        }
        QCOMPARE(Entries, (QStringList{QStringLiteral("&File: Open table... Ctrl+O, Save plot... Ctrl+S, Quit Ctrl+Q"),
                                       QStringLiteral("&Edit: Copy all results"),
                                       QStringLiteral("&Analysis: Study... F3, Dependence matrix..."),
                                       QStringLiteral("&View: Show sample F2"),
                                       QStringLiteral("&Help: Manual F1, About Parvelin")}));
        // Finds an entry by its exact text in whichever menu holds it, and gives null when there
        // is none.
        const auto Entry = [this](const char* Text) {
            for (QAction* Menu : Window->Menus()->actions())
                for (QAction* Item : Menu->menu()->actions())
                    if (Item->text() == QLatin1String(Text)) return Item;
            return static_cast<QAction*>(nullptr);
        };
        // A window that exists but is hidden does not count, since some are created before they
        // are first opened.
        const auto Shown = [](const char* Name) {
            for (QWidget* Top : QApplication::topLevelWidgets())
                if (Top->objectName() == QLatin1String(Name) && Top->isVisible()) return true;
            return false;
        };

        Entry("Show sample")->trigger();
        QVERIFY(Shown("SampleWindow"));
        Entry("Study...")->trigger();
        QVERIFY(Shown("StudyDialog"));
        Entry("Manual")->trigger();
        QVERIFY(Shown("manualWindow"));
        QVERIFY(Window->findChild<QTextEdit*>(QStringLiteral("manualWindow"))->toPlainText().contains(
            QStringLiteral("Parvelin")));
        ModalBox About;
        OnNextModalBox(&About, [](QMessageBox* Open) { Press(Open, QMessageBox::Ok); });
        Entry("About Parvelin")->trigger();
        QVERIFY(About.Text.startsWith(QStringLiteral("Parvelin 0.")));
        // Before the first run there is no plot: a plain box says so.
        ModalBox NoPlot;
        OnNextModalBox(&NoPlot, [](QMessageBox* Open) { Press(Open, QMessageBox::Ok); });
        Entry("Save plot...")->trigger();
        QCOMPARE(NoPlot.ObjectName, QStringLiteral("plainErrorBox"));
        // The file dialog is turned down at once, so no table is opened; the flag proves that the
        // entry asked for a file.
        bool AskedForATable = false;
        OnNextWidget([] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); },
                     [&](QWidget* Found) {
                         AskedForATable = true;
                         static_cast<QFileDialog*>(Found)->reject();
                     });
        Entry("Open table...")->trigger();
        QVERIFY(AskedForATable);
        // Quit comes last because it closes the window that the other entries need.
        Entry("Quit")->trigger();
        QVERIFY(!Window->isVisible());
    }

    // A file dropped on the window opens in the table dialog.
    void droppedFilesOpenAsTables() {
        const QString Path = InFolder("dropped.csv");
        QFile Out(Path);
        QVERIFY(Out.open(QIODevice::WriteOnly));
        Out.write("x,y\n1,2\n2,3\n3,5\n");
        // Closed before the drop, so that the rows are on disk when the dialog reads them.
        Out.close();
        QMimeData Data;
        Data.setUrls({QUrl::fromLocalFile(Path)});
        QDragEnterEvent Enter(QPoint(100, 100), Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Window.get(), &Enter);
        // In a real drag Qt delivers no drop after a refused enter. Both events are sent by hand
        // here, so the acceptance needs its own check.
        QVERIFY(Enter.isAccepted());
        QDropEvent Drop(QPointF(100, 100), Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Window.get(), &Drop);
        auto* Dialog = Window->findChild<OpenTableDialog*>();
        QVERIFY(Dialog && Dialog->isVisible());
        QCOMPARE(Dialog->Path(), Path);
    }

    // The two correlations start empty and the six sums at "0". The error tests build on this: a
    // scorrTxt that is still empty shows that its step never ran.
    void resultFieldsStartEmptyOrZero() {
        QCOMPARE(Text("dcorrTxt"), QString());
        QCOMPARE(Text("scorrTxt"), QString());
        for (const char* Field : {"totsimtxt", "resimtxt", "imsimtxt", "totdisttxt", "redisttxt", "imdisttxt"}) {
            QCOMPARE(Text(Field), QStringLiteral("0"));
        }
    }

    void coloursReachTheScreen() {
        // Grabbing the form rather than the window leaves the menu bar out, so the coordinates are
        // those of the design.
        const QImage Shot = Window->Form()->grab().toImage();
        QCOMPARE(Shot.pixelColor(300, 241), PanelColour);
        QCOMPARE(Shot.pixelColor(500, 214), ResultColour);                   // dcorrTxt
        // The sum gives the point (396, 437) on the form.
        QCOMPARE(Shot.pixelColor(297 + 2 + 27 + 70, 404 + 16 + 17), ResultColour);  // totdisttxt
        // The counter-check: an input field does not have the colour of a result.
        QVERIFY(Shot.pixelColor(500, 138) != ResultColour);                  // noisetxt
    }

    // With the wine Tahoma font the labels take the designed boxes.
    void tahomaGivesTheDesignedLabels() {
        if (!QFile::exists(QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"))) {
            QSKIP("fonts-wine is not installed; the system sans font stands in");
        }
        // QFontInfo names the font really in use. The window's font() holds just the requested
        // name and would say Tahoma even where another font stands in.
        QCOMPARE(QFontInfo(Window->font()).family(), QStringLiteral("Tahoma"));
        QCOMPARE(Control<QLabel>("distexpTxtLabel")->geometry(), QRect(289, 27, 100, 14));
        QCOMPARE(Control<QCheckBox>("MaxSxyChk")->width(), 242);
    }

    // The focus goes through the controls in the order of the layout table.
    void tabOrderFollowsTheLayout() {
        QStringList Chain;
        // The focus chain is a ring that leads back to the window, which ends the loop. It also
        // holds widgets that Tab skips, so the focus policy filters them.
        for (QWidget* Next = Window->nextInFocusChain(); Next != Window.get(); Next = Next->nextInFocusChain()) {
            if (Next->focusPolicy() & Qt::TabFocus) Chain << Next->objectName();
        }
        QStringList Expected;
        // Expected comes from the layout table itself, without the group boxes and panels, so a
        // control added there is covered without a change here.
        for (const ControlEntry& Entry : WindowControls)
            if (TakesTabFocus(Entry.Kind)) Expected << QString::fromLatin1(Entry.Name);
        QCOMPARE(Chain, Expected);
    }

    // A run reads the fields in the user's notation, blanks around a number
    // ignored, and shows its results in the display form.
    void fieldsReadAndShowNumbersInTheUsersNotation() {
        // Blanks, exponent and separator together: the text has to be read as 0.15, and "1e0"
        // below as 1.
        SetText("noisetxt", Localised(" 1.5e-1 "));
        SetText("distexpTxt", QStringLiteral("1e0"));
        const ModalBox Finished = Click("LineButt");
        QCOMPARE(Finished.Text, QStringLiteral("finished"));
        const RunResult& Last = *Window->LastRun();
        // Compared with a long double constant: a value that had been rounded to double on the way
        // would not be equal.
        QVERIFY(Last.Inputs[0].What == Quantity::Noise && Last.Inputs[0].Value == 0.15L);
        QVERIFY(Last.Inputs[1].What == Quantity::Alpha && Last.Inputs[1].Value == 1);
        const std::string Separator = DecimalSeparator().toStdString();
        QCOMPARE(Text("dcorrTxt"), QString::fromStdString(RealToStr(Last.Result(Quantity::DistCorr), Separator)));
        QCOMPARE(Text("scorrTxt"), QString::fromStdString(RealToStr(Last.Result(Quantity::SimCorr), Separator)));
        // Both sides above come from the same formatting, so this makes sure that a separator was
        // there to be localised at all.
        QVERIFY(Text("dcorrTxt").contains(DecimalSeparator()));
    }

    // A number wider than its field shows from its first character, also
    // where the field showed the end of a longer text before.
    void fieldsShowANumberFromItsStart() {
        Control<QCheckBox>("MaxSxyChk")->setChecked(true);
        for (const char* Button : {"LineButt", "CmplxLinButt"}) {
            const QString Long(60, QLatin1Char('9'));
            QList<QLineEdit*> Marked;
            for (const ControlEntry& Entry : WindowControls) {
                // The result fields are marked, and with them the fields for SX and SY, which are
                // of another kind.
                if (Entry.Kind != ControlKind::ResultEdit && Entry.What != Quantity::SX && Entry.What != Quantity::SY)
                    continue;
                auto* Edit = Control<QLineEdit>(Entry.Name);
                Edit->setText(Long);
                // Confirms the starting point: the 60 nines do not fit, and the field shows their
                // end.
                QVERIFY(!ShowsItsStart(Edit));
                Marked << Edit;
            }
            Click(Button);
            int Shown = 0;
            for (QLineEdit* Edit : Marked) {
                // Still the nines: this button's run did not write the field, so it says nothing
                // here.
                if (Edit->text() == Long) continue;
                ++Shown;
                QVERIFY2(ShowsItsStart(Edit), qPrintable(Edit->objectName()));
            }
            // Keeps the test from passing with nearly all fields skipped.
            QVERIFY(Shown >= 4);
        }
    }

    void checkBoxIsReadAsItIsAtTheMoment() {
        auto* Box = Control<QCheckBox>("MaxSxyChk");
        // The point lies near the left edge, at the box itself; the default would be the middle of
        // the widget, which may lie beyond the part that reacts to a click.
        QTest::mouseClick(Box, Qt::LeftButton, {}, QPoint(7, 9));
        QVERIFY(Box->isChecked());
        Click("CmplxLinButt");
        QVERIFY(Window->LastRun()->Fit);
        QTest::mouseClick(Box, Qt::LeftButton, {}, QPoint(7, 9));
        Click("CmplxLinButt");
        // The same button without the tick gives no fit, so the box is read anew by each run and
        // not remembered.
        QVERIFY(!Window->LastRun()->Fit);
    }

    void finishedIsAModalBoxWithOk() {
        ModalBox Box;
        bool Focused = false;
        OnNextModalBox(&Box, [&Focused](QMessageBox* Open) {
            // The keyboard reaches the box: Return closes it.
            Focused = QTest::qWaitFor([Open] { return QApplication::activeWindow() == Open; }, 2000) &&
                      Open->defaultButton() == Open->button(QMessageBox::Ok);
            Press(Open, QMessageBox::Ok);
        });
        QTest::mouseClick(Control<QPushButton>("LineButt"), Qt::LeftButton);
        QVERIFY(Focused);
        QVERIFY(Box.Seen);
        QCOMPARE(Box.Text, QStringLiteral("finished"));
        QCOMPARE(Box.Title, QStringLiteral("Parvelin"));
        QCOMPARE(Box.Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QVERIFY(Box.Modal);
        QCOMPARE(Box.Cursor, int(Qt::ArrowCursor));
        // Override cursors form a stack; one left on it would keep its shape over the whole
        // application after the run.
        QVERIFY(QApplication::overrideCursor() == nullptr);
        QCOMPARE(ExitCode, -1);
    }

    void errorOkLeavesAnIdleUsableWindow() {
        // The exponent is read after the distance correlation and before the similarity
        // correlation, so an empty field stops the run in between.
        SetText("distexpTxt", QString());
        const ModalBox Error = Click("LineButt");
        QVERIFY(Error.Seen);
        QCOMPARE(Error.Text, QStringLiteral("\"\" is an invalid float"));
        QCOMPARE(Error.ObjectName, QStringLiteral("errorBox"));
        QCOMPARE(Error.Buttons, QMessageBox::Ok | QMessageBox::Cancel);
        QVERIFY(Error.Modal);
        QCOMPARE(Error.Cursor, -1);
        QCOMPARE(ExitCode, -1);
        // The steps before the failure stay done, the later ones never ran.
        QVERIFY(!Text("dcorrTxt").isEmpty());
        QCOMPARE(Text("scorrTxt"), QString());
        // A run that stopped halfway is not kept as the last one, although some of its results are
        // on view.
        QVERIFY(!Window->LastRun());

        QVERIFY(QApplication::activeModalWidget() == nullptr);
        QVERIFY(QApplication::overrideCursor() == nullptr);
        QVERIFY(Window->isEnabled());
        Window->activateWindow();
        Control<QLineEdit>("distexpTxt")->setFocus();
        // Typing into the field and running again shows that the window still takes input: the
        // exponent is now 2, and the run gets to its end.
        QTest::keyClicks(Control<QLineEdit>("distexpTxt"), QStringLiteral("2"));
        QCOMPARE(Text("distexpTxt"), QStringLiteral("2"));
        const ModalBox Finished = Click("LineButt");
        QCOMPARE(Finished.Text, QStringLiteral("finished"));
        QVERIFY(!Text("scorrTxt").isEmpty());
    }

    void errorCancelEndsTheProgram() {
        // A weight of 0 is a valid number, so it passes the reading of the fields and fails in the
        // calculation.
        SetText("XweightTxt", QStringLiteral("0"));
        const ModalBox Error = Click("LineButt", QMessageBox::Cancel);
        QVERIFY(Error.Seen);
        QCOMPARE(Error.Text, QStringLiteral("Division by zero"));
        QCOMPARE(ExitCode, 1);
    }

    // Each row names a way for Dismiss() to close the error box and the exit code expected after
    // it.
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
            // Looked up before Dismiss(), since the box is closed after that.
            OkIsDefault = Open->defaultButton() == Open->button(QMessageBox::Ok);
            Dismiss(Open, How);
        });
        SetText("XweightTxt", QStringLiteral("0"));
        QTest::mouseClick(Control<QPushButton>("LineButt"), Qt::LeftButton);
        QVERIFY(Error.Seen);
        QVERIFY(OkIsDefault);
        QCOMPARE(ExitCode, Exit);
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }

    void invalidTextsStayReadable_data() {
        QTest::addColumn<QString>("Typed");
        QTest::addColumn<bool>("Shortened");
        // The blanks that are ignored when a number is read stay in the message, which quotes the
        // text as typed.
        QTest::newRow("ordinary") << " x " << false;
        QTest::newRow("looks like markup") << "<b>1</b>" << false;
        // Six characters 50 times make 300, with a blank after every fifth digit where the message
        // can wrap.
        QTest::newRow("300 characters in words") << QStringLiteral("12345 ").repeated(50) << false;
        // A 1 and 299 zeros: 300 characters without a single place to wrap.
        QTest::newRow("300 digits") << QStringLiteral("1").append(QString(299, QLatin1Char('0'))) << true;
    }

    // The message wraps between its words; a word too wide for a screen of
    // 1024 pixels is shortened in its middle, the whole message then in the
    // details.
    void invalidTextsStayReadable() {
        QFETCH(QString, Typed);
        QFETCH(bool, Shortened);
        const QString Full = QLatin1Char('"') + Typed + QStringLiteral("\" is an invalid float");
        SetText("noisetxt", Typed);
        ModalBox Error;
        QString Details;
        QString Expanded;
        bool Whole = false;
        int Width = 0;
        int ExpandedWidth = 0;
        // Everything about the box is measured in here while it is open; the checks follow once
        // the click has returned.
        OnNextModalBox(&Error, [&](QMessageBox* Open) {
            Details = Open->detailedText();
            // qt_msgbox_label is the object name that Qt gives to the label with the message.
            Whole = ShowsWholeText(Open->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")), Open);
            Width = Open->frameGeometry().width();
            for (QAbstractButton* Button : Open->buttons()) {
                // The button that unfolds the details has the action role. A box without details
                // has no such button, so Expanded stays empty and the width unchanged.
                if (Open->buttonRole(Button) == QMessageBox::ActionRole) Button->click();
            }
            if (auto* DetailsView = Open->findChild<QTextEdit*>()) Expanded = DetailsView->toPlainText();
            ExpandedWidth = Open->frameGeometry().width();
            Press(Open, QMessageBox::Ok);
        });
        QTest::mouseClick(Control<QPushButton>("LineButt"), Qt::LeftButton);
        QVERIFY(Error.Seen);
        QVERIFY2(Whole, qPrintable(Error.Text));
        QVERIFY2(Width <= 1024 && ExpandedWidth <= 1024, qPrintable(QString::number(Width)));
        QCOMPARE(ExitCode, -1);
        if (Shortened) {
            QVERIFY(Error.Text.size() < Full.size());
            // U+2026 is the ellipsis put in place of the middle; the next two checks make sure
            // that both ends of the message remain around it.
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

    // With the whole message in the details, opened: Return still closes the
    // box with OK rather than folding the details away.
    void returnClosesTheBoxWithItsDetailsOpen() {
        SetText("noisetxt", QStringLiteral("1").append(QString(299, QLatin1Char('0'))));
        ModalBox Error;
        bool ClosedByReturn = false;
        OnNextModalBox(&Error, [&](QMessageBox* Open) {
            for (QAbstractButton* Button : Open->buttons()) {
                if (Open->buttonRole(Button) != QMessageBox::ActionRole) continue;
                // With the focus on the details button, Return would normally press that button
                // and fold the details away.
                Button->setFocus();
                Button->click();
            }
            QVERIFY(Open->findChild<QTextEdit*>()->isVisible());
            QTest::keyClick(Open->focusWidget(), Qt::Key_Return);
            ClosedByReturn = !Open->isVisible();
            // A box left open would hold up the click below for good; closing it lets the test go
            // on and report the failure.
            if (!ClosedByReturn) Press(Open, QMessageBox::Ok);
        });
        QTest::mouseClick(Control<QPushButton>("LineButt"), Qt::LeftButton);
        QVERIFY(Error.Seen);
        QVERIFY(ClosedByReturn);
        QCOMPARE(ExitCode, -1);
    }

    // Every result field tells its whole text in its tooltip; "Copy all
    // results" copies the last run's results as the tool prints them, with
    // "." whatever the locale.
    void resultsShowInTooltipsAndCopyAsTheToolPrintsThem() {
        SetText("noisetxt", Localised("0.1"));
        Click("CmplxLinButt");
        const QList<QLineEdit*> Results = {Control<QLineEdit>("totdisttxt"), Control<QLineEdit>("imsimtxt"),
                                           Control<QLineEdit>("dcorrTxt")};
        // Compared with the field's own text, so the tooltip has to change along with each result.
        for (QLineEdit* Field : Results) QCOMPARE(Field->toolTip(), Field->text());
        QVERIFY(Results.front()->toolTip().contains(DecimalSeparator()));

        QAction* Copy = nullptr;
        // Taken from the window's own actions, which are separate from the menus of its menu bar.
        for (QAction* Entry : Window->actions())
            if (Entry->text() == QLatin1String("Copy all results")) Copy = Entry;
        QVERIFY(Copy);
        Copy->trigger();
        // The run, its N and the inputs it read come first.
        QString Expected = QStringLiteral("run: Cmplx linear\nN: 900\n");
        // Inputs first, then results, one "name: value" line each, in the order in which the run
        // noted them.
        for (const auto* Part : {&Window->LastRun()->Inputs, &Window->LastRun()->Results})
            for (const Reading& R : *Part)
                Expected += QString::fromLatin1(QuantityName(R.What)) + QStringLiteral(": ") +
                            QString::fromStdString(RealToStr(R.Value, ".")) + QLatin1Char('\n');
        // The lines above are built from the same data as the copy, so these fixed ones pin names,
        // order and values: re and im as the window starts with them, noise as typed.
        QVERIFY2(Expected.startsWith(QStringLiteral("run: Cmplx linear\nN: 900\nre: 0.5\nim: -1\nnoise: 0.1\n")),
                 qPrintable(Expected));
        QVERIFY(Expected.contains(QStringLiteral("\ndistCohTot: 0.")));
        QCOMPARE(QGuiApplication::clipboard()->text(), Expected);
    }

    void errorsOutsideARunStillReachTheDialog() {
        Failing Object;
        QEvent Event(QEvent::User);
        ModalBox Error;
        OnNextModalBox(&Error, [](QMessageBox* Open) { Press(Open, QMessageBox::Ok); });
        // The exception must not come out of sendEvent: it ends in the dialog, and the event
        // counts as not handled.
        QVERIFY(!QCoreApplication::sendEvent(&Object, &Event));
        QVERIFY(Error.Seen);
        QCOMPARE(Error.Text, QStringLiteral("escaped"));
        QCOMPARE(ExitCode, -1);
    }

    // The fields follow the user's locale; the C library keeps "C", so sample
    // files and other machine-readable output keep their ".".
    void userLocaleStaysInTheFields() {
        const QString Expected = qEnvironmentVariable("PARVELIN_EXPECTED_DECIMAL_SEPARATOR");
        // The expected separator comes from whoever starts the test under a certain locale;
        // without it there is nothing to compare with.
        if (Expected.isEmpty()) QSKIP("PARVELIN_EXPECTED_DECIMAL_SEPARATOR names no locale to check");
        QCOMPARE(DecimalSeparator(), Expected);
        QCOMPARE(Text("ReTxt"), Localised("0.5"));
        if (Expected != QStringLiteral(".")) {
            SetText("ReTxt", QStringLiteral("0.5"));
            // Where the separator is a comma, a number typed with "." is refused rather than read
            // in a second notation.
            QCOMPARE(Click("CmplxLinButt").Text, QStringLiteral("\"0.5\" is an invalid float"));
        }

        // A null argument only asks for the setting. On Unix, Qt's application object takes the C
        // locale from the environment, so this holds only if LC_NUMERIC is back at "C" after that.
        QCOMPARE(QByteArray(std::setlocale(LC_NUMERIC, nullptr)), QByteArray("C"));
        char Printed[16];
        std::snprintf(Printed, sizeof Printed, "%.1f", 0.5);
        QCOMPARE(QByteArray(Printed), QByteArray("0.5"));

        QTemporaryDir Folder;
        QVERIFY(Folder.isValid());
        const auto Sample = std::make_unique<DataMatrix[]>(2);
        // The sample's values are counted from 1 in both indices; the 1 passed to WriteTxt1 asks
        // for a single row.
        Sample[0][1][1] = 0.5L;
        Sample[1][1][1] = -0.25L;
        const std::string File = (Folder.path() + QStringLiteral("/Line.txt")).toStdString();
        WriteTxt1(File, 1, Sample[0], Sample[1]);
        // Binary, so that the line end is compared as the bytes written.
        std::ifstream Written(File, std::ios::binary);
        const std::string Bytes((std::istreambuf_iterator<char>(Written)), std::istreambuf_iterator<char>());
        // Each number takes 16 characters, with room for a sign and four digits in the exponent:
        // 0.5 is 5.000000E-0001 after two blanks, -0.25 has one blank before its minus.
        QCOMPARE(QByteArray::fromStdString(Bytes), QByteArray("  5.000000E-0001 -2.500000E-0001\r\n"));
    }
};

int main(int argc, char** argv) {
    // Runs without a display unless the caller names a platform; this has to precede the
    // application object, which loads the platform plugin.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ParvelinApplication Application(argc, argv);
    WindowTest Test;
    // The result is the number of failed tests, so the process ends with 0 only when none failed.
    return QTest::qExec(&Test, argc, argv);
}

#include "window_test.moc"
