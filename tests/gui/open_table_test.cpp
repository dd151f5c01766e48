// "Open table..." and "parvelin FILE": the dialog of a user's table, the
// analysis in the background with its Cancel, and the results window.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <cmath>
#include <string>

#include "tests/gui/ModalBox.h"
#include "tests/gui/WindowSuite.h"
#include "run/Analysis.h"
#include "run/NumberText.h"
#include "window/OpenTableDialog.h"
#include "window/TableResultsWindow.h"

using namespace parvelin;

namespace {

// Rows of a CSV with a header "Id,x,z,y": y depends on x, z is noise.
QByteArray Csv(int Rows, int MissingRow = 0) {
    QByteArray Text = "Id,x,z,y\n";
    for (int I = 1; I <= Rows; ++I) {
        const double X = I / 10.0;
        const QByteArray Y = I == MissingRow ? "NA" : QByteArray::number(std::sin(X) + 0.01 * (I % 7), 'g', 17);
        Text += QByteArray::number(I) + "," + QByteArray::number(X, 'g', 17) + "," +
                QByteArray::number((I * 37) % 11) + "," + Y + "\n";
    }
    return Text;
}

}  // namespace

class OpenTableTest : public WindowSuite {
    Q_OBJECT

private:
    QString Write(const char* Name, const QByteArray& Text) {
        const QString Path = InFolder(Name);
        QFile Out(Path);
        if (!Out.open(QIODevice::WriteOnly) || Out.write(Text) != Text.size()) qFatal("cannot write the table");
        return Path;
    }

    template <typename T>
    static T* In(QWidget* Dialog, const char* Name) {
        T* Found = Dialog->findChild<T*>(QString::fromLatin1(Name));
        if (Found == nullptr) qFatal("no %s", Name);
        return Found;
    }

    // Runs the dialog's analysis and waits until it ends.
    static void RunAndWait(OpenTableDialog* Dialog) {
        QSignalSpy Ended(Dialog, &OpenTableDialog::Finished);
        QTest::mouseClick(In<QPushButton>(Dialog, "tableRunButton"), Qt::LeftButton);
        QVERIFY(Ended.wait(60000));
    }

    // The value a "name: value" line of the results shows.
    static QString Line(const QString& Text, const QString& Name) {
        for (const QString& L : Text.split(QLatin1Char('\n')))
            if (L.startsWith(Name + QStringLiteral(": "))) return L.mid(Name.size() + 2);
        return QString();
    }

private slots:
    void init() { StartWindow(); }
    void cleanup() { StopWindow(); }

    void MainWindowOffersOpenTable() {
        auto* Open = Window->findChild<QAction*>(QStringLiteral("openTableAction"));
        QVERIFY(Open != nullptr);
        QCOMPARE(Open->text(), QStringLiteral("Open table..."));
        QCOMPARE(Open->shortcut(), QKeySequence(QKeySequence::Open));
        QVERIFY(Window->actions().contains(Open));
        QCOMPARE(Window->contextMenuPolicy(), Qt::ActionsContextMenu);
    }

    // "parvelin FILE" shows the file's columns by name; without a file
    // nothing opens.
    void ArgumentOpensTheDialog() {
        QVERIFY(OpenTableDialog::OpenArgument({QStringLiteral("parvelin")}, Window.get()) == nullptr);
        const QString Path = Write("people.csv", Csv(50));
        OpenTableDialog* Dialog = OpenTableDialog::OpenArgument({QStringLiteral("parvelin"), Path}, Window.get());
        QVERIFY(Dialog != nullptr);
        QVERIFY(Dialog->isVisible());
        QCOMPARE(Dialog->Path(), Path);
        const QString Columns = In<QPlainTextEdit>(Dialog, "tableColumnsText")->toPlainText();
        QVERIFY2(Columns.contains(QStringLiteral("4 columns")), qPrintable(Columns));
        QVERIFY2(Columns.contains(QStringLiteral("2: x")) && Columns.contains(QStringLiteral("4: y")),
                 qPrintable(Columns));
        QVERIFY2(Columns.contains(QStringLiteral("Id,x,z,y")), qPrintable(Columns));
    }

    // Columns chosen by name give the values AnalyzeSample gives on the
    // same sample, printed as the tool prints them, and the plot of X and Y.
    void ChosenColumnsRunInTheBackground() {
        const QString Path = Write("people.csv", Csv(200));
        OpenTableDialog* Dialog = OpenTableDialog::OpenFile(Path, Window.get());
        In<QLineEdit>(Dialog, "tableXEdit")->setText(QStringLiteral("x"));
        In<QLineEdit>(Dialog, "tableYEdit")->setText(QStringLiteral("y"));
        RunAndWait(Dialog);
        QVERIFY(Dialog->Results() != nullptr);
        const QString Text = Dialog->Results()->Text();

        RunSample Sample;
        Sample.X = SampleMatrix(200, 1);
        Sample.Y = SampleMatrix(200, 1);
        for (int I = 1; I <= 200; ++I) {
            const double X = I / 10.0;
            Sample.X(I, 1) = StrToReal(QByteArray::number(X, 'g', 17).toStdString(), ".", ",");
            Sample.Y(I, 1) = StrToReal(QByteArray::number(std::sin(X) + 0.01 * (I % 7), 'g', 17).toStdString(), ".", ",");
        }
        Engine E(AnalysisPath(200));
        const AnalysisRecord Expected = AnalyzeSample(Sample, AnalysisOptions(), E);
        QCOMPARE(Expected.Results.size(), std::size_t(2));
        for (const Reading& R : Expected.Results)
            QCOMPARE(Line(Text, QString::fromLatin1(QuantityName(R.What))),
                     QString::fromStdString(RealToStr(R.Value, ".")));
        QCOMPARE(Line(Text, QStringLiteral("N")), QStringLiteral("200"));
        QCOMPARE(Line(Text, QStringLiteral("X")), QStringLiteral("x"));
        const QStringList Caption = Dialog->Results()->Caption();
        QVERIFY(!Caption.isEmpty());
        QCOMPARE(Caption.first(), QStringLiteral("people.csv"));
    }

    // Several columns a side: the plot shows the first of each and says so.
    void WideSidesPlotTheFirstCoordinates() {
        OpenTableDialog* Dialog = OpenTableDialog::OpenFile(Write("wide.csv", Csv(60)), Window.get());
        In<QLineEdit>(Dialog, "tableXEdit")->setText(QStringLiteral("x,z"));
        In<QLineEdit>(Dialog, "tableYEdit")->setText(QStringLiteral("y"));
        RunAndWait(Dialog);
        QVERIFY(Dialog->Results() != nullptr);
        QCOMPARE(Dialog->Results()->Caption().first(), QStringLiteral("wide.csv — first coordinates: X x, Y y"));
        QCOMPARE(Line(Dialog->Results()->Text(), QStringLiteral("X")), QStringLiteral("x, z"));
    }

    // A measure that the variance guard makes 0 says why, and what in the
    // dialog finds a scale that tells the observations apart.
    void AZeroOfTheGuardIsNotedInTheFieldsTerms() {
        OpenTableDialog* Dialog = OpenTableDialog::OpenFile(Write("people.csv", Csv(60)), Window.get());
        In<QLineEdit>(Dialog, "tableXEdit")->setText(QStringLiteral("x"));
        In<QLineEdit>(Dialog, "tableYEdit")->setText(QStringLiteral("y"));
        In<QLineEdit>(Dialog, "tableSyEdit")->setText(QStringLiteral("1e12"));
        RunAndWait(Dialog);
        QVERIFY(Dialog->Results() != nullptr);
        const QString Text = Dialog->Results()->Text();
        QCOMPARE(Line(Text, QStringLiteral("simCorr")), QStringLiteral("0"));
        const QString Note = Line(Text, QStringLiteral("note"));
        QVERIFY2(Note.startsWith(QStringLiteral("simCorr is 0 because the similarity variance of Y, ")) &&
                     Note.endsWith(QStringLiteral("its distances are far below the scale, so every similarity is "
                                                  "nearly 1; a smaller sy or \"Fit sx and sy\" finds a scale that "
                                                  "tells its observations apart")),
                 qPrintable(Note));
    }

    // A missing value stops the analysis with its line and column unless
    // its row is to be left out.
    void MissingValues() {
        OpenTableDialog* Dialog = OpenTableDialog::OpenFile(Write("gaps.csv", Csv(40, 5)), Window.get());
        In<QLineEdit>(Dialog, "tableXEdit")->setText(QStringLiteral("x"));
        In<QLineEdit>(Dialog, "tableYEdit")->setText(QStringLiteral("y"));
        ModalBox Box;
        OnNextModalBox(&Box, [](QMessageBox* Found) { Found->button(QMessageBox::Ok)->click(); });
        RunAndWait(Dialog);
        QVERIFY(Box.Seen);
        QVERIFY2(Box.Text.contains(QStringLiteral("gaps.csv:6")) && Box.Text.contains(QStringLiteral("\"y\"")),
                 qPrintable(Box.Text));
        QVERIFY(Dialog->Results() == nullptr);
        QCOMPARE(ExitCode, -1);

        In<QComboBox>(Dialog, "tableMissingCombo")->setCurrentIndex(1);
        RunAndWait(Dialog);
        QVERIFY(Dialog->Results() != nullptr);
        QCOMPARE(Line(Dialog->Results()->Text(), QStringLiteral("N")), QStringLiteral("39"));
        QCOMPARE(Line(Dialog->Results()->Text(), QStringLiteral("rows left out")), QStringLiteral("1"));
    }

    // Beyond the rows of a test on stored matrices only the sorted test, of
    // the distance measure and one coordinate a side, runs, as in the tool;
    // any other is refused before anything is computed.
    void PermutationTestsBeyondTheStoredMatricesRows_data() {
        QTest::addColumn<bool>("Similarity");
        QTest::addColumn<QString>("XColumns");
        QTest::addColumn<bool>("Accepted");
        QTest::newRow("distance, one coordinate a side") << false << QStringLiteral("x") << true;
        QTest::newRow("similarity") << true << QStringLiteral("x") << false;
        QTest::newRow("distance, two coordinates of X") << false << QStringLiteral("x,z") << false;
    }

    void PermutationTestsBeyondTheStoredMatricesRows() {
        QFETCH(bool, Similarity);
        QFETCH(QString, XColumns);
        QFETCH(bool, Accepted);
        const int Rows = MaxPermutationRows + 1;
        const QString Path = Write("many.csv", Csv(Rows));
        OpenTableDialog* Dialog = OpenTableDialog::OpenFile(Path, Window.get());
        In<QLineEdit>(Dialog, "tableXEdit")->setText(XColumns);
        In<QLineEdit>(Dialog, "tableYEdit")->setText(QStringLiteral("y"));
        In<QCheckBox>(Dialog, "tableSimilarityChk")->setChecked(Similarity);
        In<QSpinBox>(Dialog, "tablePermutationsSpin")->setValue(9);
        // Armed in both cases, so that a refusal of the accepted test fails
        // at once instead of waiting on its box.
        ModalBox Box;
        const QPointer<QTimer> Poller =
            OnNextModalBox(&Box, [](QMessageBox* Found) { Found->button(QMessageBox::Ok)->click(); });
        RunAndWait(Dialog);
        delete Poller.data();
        QVERIFY2(Box.Seen != Accepted, qPrintable(Box.Text));
        if (!Accepted) {
            const QString Refusal = Path + QStringLiteral(" has %1 rows; a permutation test keeps N×N matrices in "
                                                          "memory and takes at most %2: set the permutations to 0")
                                               .arg(Rows)
                                               .arg(MaxPermutationRows);
            QVERIFY2(Box.Text.contains(Refusal), qPrintable(Box.Text));
            QVERIFY(Dialog->Results() == nullptr);
            return;
        }
        QVERIFY(Dialog->Results() != nullptr);
        const QString Text = Dialog->Results()->Text();
        QCOMPARE(Line(Text, QStringLiteral("N")), QString::number(Rows));
        QCOMPARE(Line(Text, QStringLiteral("permutations")), QStringLiteral("9"));
        QVERIFY2(!Line(Text, QStringLiteral("p(distCorr)")).isEmpty(), qPrintable(Text));
    }

    // Cancel ends a long permutation test without results; the window
    // answers while it runs.
    void CancelStopsTheAnalysis() {
        OpenTableDialog* Dialog = OpenTableDialog::OpenFile(Write("long.csv", Csv(300)), Window.get());
        In<QSpinBox>(Dialog, "tablePermutationsSpin")->setValue(1000000);
        QSignalSpy Ended(Dialog, &OpenTableDialog::Finished);
        QTest::mouseClick(In<QPushButton>(Dialog, "tableRunButton"), Qt::LeftButton);
        QVERIFY(Dialog->Running());
        QTest::qWait(50);
        QVERIFY(Ended.isEmpty());
        auto* CancelButton = In<QPushButton>(Dialog, "tableCancelButton");
        QVERIFY(CancelButton->isEnabled());
        QTest::mouseClick(CancelButton, Qt::LeftButton);
        QVERIFY(Ended.wait(30000));
        QVERIFY(!Dialog->Running());
        QVERIFY(Dialog->Results() == nullptr);
        QCOMPARE(In<QLabel>(Dialog, "tableStatus")->text(), QStringLiteral("Cancelled"));
        QVERIFY(In<QPushButton>(Dialog, "tableRunButton")->isEnabled());
    }
};

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ParvelinApplication Application(argc, argv);
    OpenTableTest Test;
    return QTest::qExec(&Test, argc, argv);
}

#include "open_table_test.moc"
