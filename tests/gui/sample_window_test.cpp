// The sample window beside the main window, on the offscreen platform: it
// opens only when asked (F2, the main window's context menu), follows every
// run once the run's handler is done (also a run that failed after making
// its sample), saves its plot, and is open again where it was at the next
// start. Qt's settings live in a temporary folder for every test.
#include <QFileDialog>
#include <QImageReader>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QXmlStreamReader>
#include <QtTest>
#include <memory>

#include "window/ParvelinApplication.h"
#include "window/SampleWindow.h"
#include "window/uParvelin.h"
#include "tests/gui/ModalBox.h"
#include "tests/gui/WindowSuite.h"

using namespace parvelin;

namespace {

QString Localised(const char* Text) {
    return QString::fromLatin1(Text).replace(QLatin1Char('.'), QLocale::system().decimalPoint());
}

SampleWindow* TheSampleWindow() {
    for (QWidget* Window : QApplication::topLevelWidgets())
        if (auto* Sample = qobject_cast<SampleWindow*>(Window)) return Sample;
    return nullptr;
}

// Opens the context menu of Widget as a right click does, notes its
// entries and triggers the one named Choice.
QStringList ContextMenu(QWidget* Widget, const QString& Choice) {
    QStringList Entries;
    OnNextWidget([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); },
                 [&Entries, Choice](QWidget* Found) {
                     auto* Menu = static_cast<QMenu*>(Found);
                     QAction* Chosen = nullptr;
                     for (QAction* Entry : Menu->actions()) {
                         Entries.append(Entry->text());
                         if (Entry->text() == Choice) Chosen = Entry;
                     }
                     Menu->close();
                     if (Chosen) Chosen->trigger();
                 });
    const QPoint Inside = Widget->rect().center();
    QContextMenuEvent Event(QContextMenuEvent::Mouse, Inside, Widget->mapToGlobal(Inside));
    QApplication::sendEvent(Widget, &Event);
    return Entries;
}

bool WellFormedSvg(const QString& File) {
    QFile Svg(File);
    if (!Svg.open(QIODevice::ReadOnly)) return false;
    QXmlStreamReader Reader(&Svg);
    while (!Reader.atEnd()) Reader.readNext();
    return !Reader.hasError();
}

}  // namespace

class SampleWindowTest : public WindowSuite {
    Q_OBJECT

private:
    // The sample window goes with the main window.
    void Restart() {
        Window.reset();
        QVERIFY(!TheSampleWindow());
        RestartWindow();
    }

    QString Text(const char* Field) { return Window->findChild<QLineEdit*>(QString::fromLatin1(Field))->text(); }
    void SetText(const char* Field, const QString& Text) {
        Window->findChild<QLineEdit*>(QString::fromLatin1(Field))->setText(Text);
    }

    // Runs the button's experiment; Seen notes the sample window's caption
    // while the box that ends the run is open.
    ModalBox Click(const char* Button, QStringList* Seen = nullptr) {
        ModalBox Box;
        OnNextModalBox(&Box, [Seen](QMessageBox* Open) {
            if (Seen) *Seen = TheSampleWindow()->Caption();
            Press(Open, QMessageBox::Ok);
        });
        QTest::mouseClick(Window->findChild<QPushButton*>(QString::fromLatin1(Button)), Qt::LeftButton);
        return Box;
    }

private slots:
    void init() { StartWindow(); }
    void cleanup() { StopWindow(); }

    void opensOnlyWhenAsked() {
        SampleWindow* Sample = TheSampleWindow();
        QVERIFY(Sample);
        QVERIFY(!Sample->isVisible());
        QCOMPARE(Sample->windowTitle(), QString::fromUtf8("Parvelin — sample"));
        QVERIFY(Sample->parentWidget() == nullptr);
        QCOMPARE(Sample->Caption(), QStringList());

        QVERIFY(QTest::qWaitForWindowActive(Window.get()));
        QTest::keyClick(Window.get(), Qt::Key_F2);
        QVERIFY(Sample->isVisible());
        QVERIFY(Sample->screen()->availableGeometry().contains(Sample->frameGeometry()));
        Sample->close();
        QVERIFY(!Sample->isVisible());

        QCOMPARE(ContextMenu(Window->findChild<QPushButton*>(QStringLiteral("LineButt")), QStringLiteral("Show sample")),
                 (QStringList{QStringLiteral("Show sample"), QStringLiteral("Copy all results"),
                              QStringLiteral("Open table..."), QStringLiteral("Study...")}));
        QVERIFY(Sample->isVisible());
        QCOMPARE(Window->size(), WindowSize());
    }

    // The caption shows the fields' texts; it changes when the run's handler
    // is done, not while its box is open.
    void followsEveryRunOnceItsHandlerIsDone() {
        SampleWindow* Sample = TheSampleWindow();
        SetText("noisetxt", Localised("0.1"));
        QStringList DuringRun = {QStringLiteral("not seen")};
        QVERIFY(Click("Xbutt", &DuringRun).Seen);
        QCOMPARE(DuringRun, QStringList());
        QCOMPARE(Sample->Caption(),
                 (QStringList{QStringLiteral("2 Lines X-shape"), QStringLiteral("N = 2000   noise = ") + Localised("0.1"),
                              QStringLiteral("distCorr: ") + Text("dcorrTxt"),
                              QStringLiteral("simCorr: ") + Text("scorrTxt")}));

        // Stopped by the exponent, after the sample and the distance.
        SetText("distexpTxt", QStringLiteral("x"));
        QStringList Before;
        QCOMPARE(Click("CircleButt", &Before).ObjectName, QStringLiteral("errorBox"));
        QCOMPARE(Before.front(), QStringLiteral("2 Lines X-shape"));
        QCOMPARE(Sample->Caption(),
                 (QStringList{QStringLiteral("Circle"), QStringLiteral("N = 1000   noise = ") + Localised("0.1"),
                              QStringLiteral("distCorr: ") + Text("dcorrTxt")}));

        // Stopped by the noise, before any sample: the view stays.
        SetText("noisetxt", QStringLiteral("y"));
        QCOMPARE(Click("LineButt").ObjectName, QStringLiteral("errorBox"));
        QCOMPARE(Sample->Caption().front(), QStringLiteral("Circle"));
    }

    void savesThePlotAsShown() {
        QVERIFY(Click("ParaboloidButt").Seen);
        SampleWindow* Sample = TheSampleWindow();
        Sample->Open();
        Sample->resize(600, 420);
        QApplication::processEvents();

        const QString Png = InFolder("a.png");
        Sample->Save(Png);
        QCOMPARE(QImageReader(Png).size(), QSize(600, 420));
        Sample->Save(InFolder("a.svg"));
        QVERIFY(WellFormedSvg(InFolder("a.svg")));

        const QString Missing = InFolder("missing/b.png");
        ModalBox Error;
        OnNextModalBox(&Error, [](QMessageBox* Open) { Press(Open, QMessageBox::Ok); });
        Sample->Save(Missing);
        QCOMPARE(Error.Text, QStringLiteral("cannot write ") + Missing + QStringLiteral(": No such file or directory"));

        // Ctrl+S and the context menu ask for the file.
        const auto SaveAs = [](const QString& File) {
            OnNextWidget([] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); },
                         [File](QWidget* Found) {
                             auto* Dialog = static_cast<QFileDialog*>(Found);
                             Dialog->selectFile(File);
                             static_cast<QDialog*>(Dialog)->accept();
                         });
        };
        Sample->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Sample));
        SaveAs(InFolder("c.svg"));
        QTest::keyClick(Sample, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(WellFormedSvg(InFolder("c.svg")));
        SaveAs(InFolder("d"));
        QCOMPARE(ContextMenu(Sample, QStringLiteral("Save plot...")), QStringList{QStringLiteral("Save plot...")});
        QCOMPARE(QImageReader(InFolder("d.png")).size(), QSize(600, 420));
    }

    void isOpenAgainWhereItWasAtTheNextStart() {
        TheSampleWindow()->Open();
        TheSampleWindow()->setGeometry(QRect(120, 90, 600, 420));
        const QRect Place = TheSampleWindow()->geometry();
        Restart();
        QVERIFY(TheSampleWindow()->isVisible());
        QCOMPARE(TheSampleWindow()->geometry(), Place);
        QVERIFY(QFile::exists(InFolder("Parvelin/Parvelin.conf")));

        // The program's end closes the main window first, then this one.
        Window->close();
        TheSampleWindow()->close();
        Restart();
        QVERIFY(TheSampleWindow()->isVisible());

        // Closed beside the open main window, it stays closed.
        TheSampleWindow()->close();
        Restart();
        QVERIFY(!TheSampleWindow()->isVisible());
        TheSampleWindow()->Open();
        QCOMPARE(TheSampleWindow()->geometry(), Place);
    }
};

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ParvelinApplication Application(argc, argv);
    SampleWindowTest Test;
    return QTest::qExec(&Test, argc, argv);
}

#include "sample_window_test.moc"
