// The study dialog on the offscreen platform: F3 opens it; a study runs in
// the background with its progress on view, the ten buttons disabled and the
// window responsive; Cancel stops it; a finished study shows its power plot,
// which saves.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>
#include <memory>

#include "window/ParvelinApplication.h"
#include "window/PowerWindow.h"
#include "window/StudyDialog.h"
#include "tests/gui/WindowSuite.h"

using namespace parvelin;

namespace {

class StudyDialogTest : public WindowSuite {
    Q_OBJECT

private:
    StudyDialog* Dialog = nullptr;

    template <typename Widget>
    Widget* Find(const char* Name) {
        return Dialog->findChild<Widget*>(QString::fromLatin1(Name));
    }

    // Sets the dialog up for a study of the shape.
    void Setup(const char* Shape, const char* Noise, int Repetitions, int Permutations, int N) {
        auto* Shapes = Find<QComboBox>("studyShape");
        Shapes->setCurrentIndex(Shapes->findText(QString::fromLatin1(Shape)));
        Find<QLineEdit>("studyNoise")->setText(QString::fromLatin1(Noise));
        Find<QSpinBox>("studyRepetitions")->setValue(Repetitions);
        Find<QSpinBox>("studyPermutations")->setValue(Permutations);
        Find<QSpinBox>("studySampleSize")->setValue(N);
    }

    bool ButtonsEnabled() {
        for (QPushButton* Button : Window->findChildren<QPushButton*>())
            if (Button->window() == Window.get() && !Button->isEnabled()) return false;
        return true;
    }

private slots:
    void init() {
        StartWindow();
        QTest::keyClick(Window.get(), Qt::Key_F3);
        Dialog = nullptr;
        for (QWidget* Top : QApplication::topLevelWidgets())
            if (auto* Found = qobject_cast<StudyDialog*>(Top)) Dialog = Found;
        QVERIFY(Dialog && Dialog->isVisible());
    }

    void cleanup() { StopWindow(); }

    void startsReportsProgressAndCancels() {
        Setup("Sine plus Line", "0:1:0.1", 1000, 99, 100);
        QVERIFY(ButtonsEnabled());
        QTest::mouseClick(Find<QPushButton>("studyStart"), Qt::LeftButton);
        QVERIFY(Dialog->Running());
        QVERIFY(!Find<QPushButton>("studyStart")->isEnabled());
        QVERIFY(!Control<QPushButton>("LineButt")->isEnabled());
        // The progress arrives through the window's event loop.
        QTRY_VERIFY_WITH_TIMEOUT(Find<QProgressBar>("studyProgress")->value() > 0, 20000);
        QCOMPARE(Find<QProgressBar>("studyProgress")->maximum(), 11000);
        QTest::mouseClick(Find<QPushButton>("studyCancel"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!Dialog->Running(), 20000);
        QCOMPARE(Find<QLabel>("studyStatus")->text(), QStringLiteral("Cancelled."));
        QVERIFY(Find<QProgressBar>("studyProgress")->value() < 11000);
        QVERIFY(ButtonsEnabled());
        QVERIFY(!Dialog->Power());
    }

    void finishesAndShowsThePowerPlot() {
        Setup("Line y=x", "0,0.5", 4, 19, 20);
        QTest::mouseClick(Find<QPushButton>("studyStart"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!Dialog->Running(), 60000);
        QVERIFY(Find<QLabel>("studyStatus")->text().startsWith(QStringLiteral("Finished: N = 20, seed ")));
        QCOMPARE(Find<QProgressBar>("studyProgress")->value(), 8);
        PowerWindow* Power = Dialog->Power();
        QVERIFY(Power && Power->isVisible());
        QVERIFY(ButtonsEnabled());
        const QString File = InFolder("power.svg");
        Power->Save(File);
        QVERIFY(QFileInfo(File).size() > 0);
    }

    void refusesNoiseLevelsThatGiveNone() {
        Setup("Line y=x", "1:0:0.1", 4, 19, 20);
        QTest::mouseClick(Find<QPushButton>("studyStart"), Qt::LeftButton);
        QVERIFY(!Dialog->Running());
        QVERIFY(Find<QLabel>("studyStatus")->text().contains(QStringLiteral("FROM must not exceed TO")));
        QVERIFY(ButtonsEnabled());
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ParvelinApplication Application(argc, argv);
    StudyDialogTest Test;
    return QTest::qExec(&Test, argc, argv);
}

#include "study_dialog_test.moc"
