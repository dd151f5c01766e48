// The study dialog on the offscreen platform: F3 opens it; a study runs in
// the background with its progress on view, the ten buttons disabled and the
// window responsive; Cancel stops it; a finished study shows its power plot,
// which saves.
#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>
#include <cstdlib>
#include <memory>

#include "run/NumberText.h"
#include "window/ParvelinApplication.h"
#include "window/PowerWindow.h"
#include "window/StudyDialog.h"
#include "tests/gui/WindowSuite.h"

using namespace parvelin;

namespace {

// Drives the study dialog of a live main window and compares its results with those of the
// command-line tool. Before each test init() starts the window, presses F3 and picks the dialog
// out of the application's top-level widgets. A test then fills the fields with Setup(), clicks
// Start and waits with QTRY_VERIFY_WITH_TIMEOUT, which keeps the event loop turning so that
// progress and the end of the background study can arrive. The final status, plot and table are
// read after Running() has turned false.
class StudyDialogTest : public WindowSuite {
    Q_OBJECT

private:
    // Borrowed, not owned; init() looks it up again before every test.
    StudyDialog* Dialog = nullptr;

    // Name has to be the object name of a child of type Widget: findChild gives null otherwise,
    // and the callers dereference the result at once.
    template <typename Widget>
    Widget* Find(const char* Name) {
        return Dialog->findChild<Widget*>(QString::fromLatin1(Name));
    }

    // Sets the dialog up for a study of the shape.
    void Setup(const char* Shape, const char* Noise, int Repetitions, int Permutations, int N) {
        auto* Shapes = Find<QComboBox>("studyShape");
        // The shape has to be spelt as in the list: findText gives -1 for an unknown text, which
        // would leave nothing selected.
        Shapes->setCurrentIndex(Shapes->findText(QString::fromLatin1(Shape)));
        Find<QLineEdit>("studyNoise")->setText(QString::fromLatin1(Noise));
        // A spin box clamps a value to its range, so the numbers passed in have to lie within it
        // to arrive unchanged.
        Find<QSpinBox>("studyRepetitions")->setValue(Repetitions);
        Find<QSpinBox>("studyPermutations")->setValue(Permutations);
        Find<QSpinBox>("studySampleSize")->setValue(N);
    }

    // findChildren also descends into dialogs that are children of the main window; comparing
    // window() keeps their buttons out of the answer.
    bool ButtonsEnabled() {
        for (QPushButton* Button : Window->findChildren<QPushButton*>())
            if (Button->window() == Window.get() && !Button->isEnabled()) return false;
        return true;
    }

private slots:
    void init() {
        StartWindow();
        QTest::keyClick(Window.get(), Qt::Key_F3);
        // Cleared first, so that an F3 that opens nothing leaves null for the check below instead
        // of the dialog of the test before.
        Dialog = nullptr;
        for (QWidget* Top : QApplication::topLevelWidgets())
            if (auto* Found = qobject_cast<StudyDialog*>(Top)) Dialog = Found;
        QVERIFY(Dialog && Dialog->isVisible());
    }

    void cleanup() { StopWindow(); }

    void startsReportsProgressAndCancels() {
        // Eleven noise levels, 0 to 1 in steps of 0.1, times 1000 repetitions give the 11000 steps
        // expected of the bar. The study has to be still under way when Cancel is clicked, or the
        // checks after it fail.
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
        // Cancelling is not immediate: the background work has to notice it, and the dialog counts
        // as running until then.
        QTRY_VERIFY_WITH_TIMEOUT(!Dialog->Running(), 20000);
        QCOMPARE(Find<QLabel>("studyStatus")->text(), QStringLiteral("Cancelled."));
        QVERIFY(Find<QProgressBar>("studyProgress")->value() < 11000);
        QVERIFY(ButtonsEnabled());
        QVERIFY(!Dialog->Power());
    }

    void finishesAndShowsThePowerPlot() {
        // Here the comma separates single levels: 0 and 0.5, with 4 repetitions each, make the 8
        // steps checked below.
        Setup("Line y=x", "0,0.5", 4, 19, 20);
        QTest::mouseClick(Find<QPushButton>("studyStart"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!Dialog->Running(), 60000);
        // No seed was typed, so the text is compared only up to where the seed begins.
        QVERIFY(Find<QLabel>("studyStatus")->text().startsWith(QStringLiteral("Finished: N = 20, seed ")));
        QCOMPARE(Find<QProgressBar>("studyProgress")->value(), 8);
        PowerWindow* Power = Dialog->Power();
        QVERIFY(Power && Power->isVisible());
        QVERIFY(ButtonsEnabled());
        const QString File = InFolder("power.svg");
        Power->Save(File);
        QVERIFY(QFileInfo(File).size() > 0);
    }

    // A study with a typed seed repeats the tool's: its table shows the
    // tool's power, interval, mean and standard deviation, and "Save CSV..."
    // writes the bytes of the tool's --out.
    void tableAndRowsAreTheToolsStudy() {
        // These values have to match the arguments given to the tool below; a difference in any of
        // them would make the two studies differ.
        Setup("Line y=x", "0,0.5", 4, 19, 20);
        const QString Decimal = QLocale::system().decimalPoint();
        // The significance field takes the user's decimal separator, while the noise list above
        // keeps its "." and the comma between levels.
        Find<QLineEdit>("studySignificance")->setText(QStringLiteral("0.1").replace(QLatin1Char('.'), Decimal));
        Find<QLineEdit>("studySeed")->setText(QStringLiteral("7"));
        QTest::mouseClick(Find<QPushButton>("studyStart"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!Dialog->Running(), 60000);
        QVERIFY(Find<QPushButton>("studySaveCsv")->isEnabled());
        Dialog->SaveRows(InFolder("window.csv"));

        QProcess Tool;
        Tool.setWorkingDirectory(InFolder(""));
        Tool.start(QStringLiteral(PARVELIN_CLI_PATH),
                   {QStringLiteral("study"), QStringLiteral("line"), QStringLiteral("--noise"), QStringLiteral("0,0.5"),
                    QStringLiteral("--reps"), QStringLiteral("4"), QStringLiteral("--permutations"), QStringLiteral("19"),
                    QStringLiteral("--n"), QStringLiteral("20"), QStringLiteral("--seed"), QStringLiteral("7"),
                    QStringLiteral("--significance"), QStringLiteral("0.1"), QStringLiteral("--out"),
                    InFolder("tool.csv"), QStringLiteral("--format"), QStringLiteral("json")});
        QVERIFY(Tool.waitForFinished(60000));
        QCOMPARE(Tool.exitCode(), 0);
        const QJsonObject Json = QJsonDocument::fromJson(Tool.readAllStandardOutput()).object();
        // An unreadable file gives no bytes, so two missing files would compare equal; the check
        // for an empty tool.csv rules that out.
        const auto Bytes = [](const QString& Path) {
            QFile In(Path);
            return In.open(QIODevice::ReadOnly) ? In.readAll() : QByteArray();
        };
        QVERIFY(!Bytes(InFolder("tool.csv")).isEmpty());
        QCOMPARE(Bytes(InFolder("window.csv")), Bytes(InFolder("tool.csv")));

        // The tool writes its numbers as JSON strings. They are parsed as long double, without a
        // detour through double, and then formatted with the user's separator as the table does.
        const auto Shown = [&Decimal](const QJsonValue& Value) {
            return QString::fromStdString(
                RealToStr(std::strtold(Value.toString().toLatin1().constData(), nullptr), Decimal.toStdString()));
        };
        QStringList Expected{QStringLiteral("noise\tdistCorr power\tdistCorr 95 % low\tdistCorr 95 % high\tdistCorr mean"
                                            "\tdistCorr sd\tsimCorr power\tsimCorr 95 % low\tsimCorr 95 % high"
                                            "\tsimCorr mean\tsimCorr sd")};
        for (const QJsonValue& Level : Json[QStringLiteral("levels")].toArray()) {
            const QJsonObject L = Level.toObject();
            QStringList Cells{Shown(L[QStringLiteral("noise")])};
            for (const char* Measure : {"distCorr", "simCorr"}) {
                const QString M = QString::fromLatin1(Measure);
                const QJsonArray Interval = L[QStringLiteral("powerInterval")].toObject()[M].toArray();
                const QJsonValue Sd = L[QStringLiteral("sd")].toObject()[M];
                // Five cells per measure, in the order of the header: power, both ends of its
                // interval, mean and standard deviation. A standard deviation that is not given as
                // a string stands for an empty cell.
                Cells << Shown(L[QStringLiteral("power")].toObject()[M]) << Shown(Interval[0]) << Shown(Interval[1])
                      << Shown(L[QStringLiteral("mean")].toObject()[M]) << (Sd.isString() ? Shown(Sd) : QString());
            }
            Expected << Cells.join(QLatin1Char('\t'));
        }
        // The header and one line for each of the two noise levels; without this check an empty
        // "levels" array would go unnoticed here.
        QCOMPARE(Expected.size(), 3);
        QCOMPARE(Dialog->TableText(), Expected.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    }

    void refusesNoiseLevelsThatGiveNone() {
        // The range runs backwards, from 1 down to 0, and so yields no level.
        Setup("Line y=x", "1:0:0.1", 4, 19, 20);
        // The bar of an earlier study does not stay on view.
        Find<QProgressBar>("studyProgress")->setValue(12);
        QTest::mouseClick(Find<QPushButton>("studyStart"), Qt::LeftButton);
        // The refusal comes within the click itself, so there is nothing to wait for.
        QVERIFY(!Dialog->Running());
        QCOMPARE(Find<QProgressBar>("studyProgress")->value(), 0);
        QVERIFY(Find<QLabel>("studyStatus")->text().contains(QStringLiteral("FROM must not exceed TO")));
        QVERIFY(ButtonsEnabled());
    }
};

}  // namespace

int main(int argc, char** argv) {
    // The platform plugin is chosen when the application object is built, so the variable has to
    // be set before that; a value from outside wins.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ParvelinApplication Application(argc, argv);
    StudyDialogTest Test;
    return QTest::qExec(&Test, argc, argv);
}

#include "study_dialog_test.moc"
