// "Open table..." and "parvelin FILE": the dialog of a user's table, the
// analysis in the background with its Cancel, and the results window.
#include <QAction>
#include <QCheckBox>
#include <QChart>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QThreadPool>
#include <QGraphicsView>
#include <QValueAxis>
#include <cmath>
#include <string>
#include <utility>

#include "tests/gui/ModalBox.h"
#include "tests/gui/WindowSuite.h"
#include "run/Analysis.h"
#include "run/NumberText.h"
#include "plot/SampleScene.h"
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
        // In the dialog's words, and a plain box that cannot end the program.
        QVERIFY2(Box.Text.endsWith(QStringLiteral("choose \"Leave out rows with a missing value\" to read the other "
                                                  "rows")),
                 qPrintable(Box.Text));
        QVERIFY(!Box.Text.contains(QStringLiteral("--")));
        QCOMPARE(Box.Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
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
            // The way out named in the dialog's controls.
            QVERIFY2(Box.Text.startsWith(QStringLiteral("The table has %1 rows").arg(Rows)), qPrintable(Box.Text));
            QVERIFY2(Box.Text.contains(Similarity ? QStringLiteral("Untick \"Similarity correlation\"")
                                                  : QStringLiteral("Choose one column for X and one for Y")),
                     qPrintable(Box.Text));
            QVERIFY(Dialog->Results() == nullptr);
            return;
        }
        QVERIFY(Dialog->Results() != nullptr);
        const QString Text = Dialog->Results()->Text();
        QCOMPARE(Line(Text, QStringLiteral("N")), QString::number(Rows));
        QCOMPARE(Line(Text, QStringLiteral("permutations")), QStringLiteral("9"));
        QVERIFY2(!Line(Text, QStringLiteral("p(distCorr)")).isEmpty(), qPrintable(Text));
    }

    // A failure of the dialog shows in a box with OK alone, whichever way it
    // is closed the program and its windows stay.
    void FailuresShowInAPlainBox_data() {
        QTest::addColumn<bool>("Escape");
        QTest::newRow("OK") << false;
        QTest::newRow("Escape") << true;
    }

    void FailuresShowInAPlainBox() {
        QFETCH(bool, Escape);
        OpenTableDialog* Dialog =
            OpenTableDialog::OpenFile(Write("names.csv", "name,x,y\nann,1,2\nbob,2,3\ncid,3,5\n"), Window.get());
        In<QLineEdit>(Dialog, "tableXEdit")->setText(QStringLiteral("name"));
        ModalBox Box;
        OnNextModalBox(&Box, [Escape](QMessageBox* Found) {
            if (Escape)
                QTest::keyClick(Found, Qt::Key_Escape);
            else
                Found->button(QMessageBox::Ok)->click();
        });
        RunAndWait(Dialog);
        QVERIFY(Box.Seen);
        QCOMPARE(Box.ObjectName, QStringLiteral("plainErrorBox"));
        QCOMPARE(Box.Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QVERIFY2(Box.Text.contains(QStringLiteral("\"ann\" is not a finite number")), qPrintable(Box.Text));
        QCOMPARE(ExitCode, -1);
        QVERIFY(Window->isVisible() && Dialog->isVisible());
    }

    // Files that are no table say so before Run, which stays disabled.
    void BadFilesAreToldBeforeRun_data() {
        QTest::addColumn<QByteArray>("Text");
        QTest::addColumn<QString>("Told");
        QTest::newRow("empty") << QByteArray() << "the file is empty";
        QTest::newRow("blank lines") << QByteArray("\n\n  \n") << "the file is empty";
        static const char Binary[] = "\x01\x02\x03,\x7f\x00\x05\n\x10,\x11,\x12\n";
        QTest::newRow("binary") << QByteArray(Binary, sizeof Binary - 1) << "binary data";
        QTest::newRow("header only") << QByteArray("height,weight\n") << "only a header line";
    }

    void BadFilesAreToldBeforeRun() {
        QFETCH(QByteArray, Text);
        QFETCH(QString, Told);
        OpenTableDialog* Dialog = OpenTableDialog::OpenFile(Write("bad.csv", Text), Window.get());
        auto* Problem = In<QLabel>(Dialog, "tableProblem");
        QVERIFY(Problem->isVisible());
        QVERIFY2(Problem->text().contains(Told), qPrintable(Problem->text()));
        QVERIFY(!In<QPushButton>(Dialog, "tableRunButton")->isEnabled());
    }

    // R's and pandas' files start with an unnamed running index; the
    // defaults take the first two numeric columns after it, and the results
    // name them: in their text, the window's title and the plot's axes.
    void DefaultColumnsSkipTheRowNames_data() {
        QTest::addColumn<QByteArray>("Text");
        QTest::addColumn<QString>("X");
        QTest::addColumn<QString>("Y");
        QByteArray R = "\"\",\"height (cm)\",\"group\",\"weight\"\n";
        QByteArray Pandas = ",name,height (cm),weight\n";
        for (int I = 1; I <= 30; ++I) {
            const QByteArray Height = QByteArray::number(150 + (I * 7) % 40);
            const QByteArray Weight = QByteArray::number(50 + (I * 11) % 30) + ".5";
            R += "\"" + QByteArray::number(I) + "\"," + Height + ",\"g" + QByteArray::number(I % 3) + "\"," + Weight + "\n";
            Pandas += QByteArray::number(I - 1) + ",p" + QByteArray::number(I) + "," + Height + "," + Weight + "\n";
        }
        QTest::newRow("R") << R << "2" << "4";
        QTest::newRow("pandas") << Pandas << "3" << "4";
    }

    void DefaultColumnsSkipTheRowNames() {
        QFETCH(QByteArray, Text);
        QFETCH(QString, X);
        QFETCH(QString, Y);
        OpenTableDialog* Dialog = OpenTableDialog::OpenFile(Write("people.csv", Text), Window.get());
        QCOMPARE(In<QLineEdit>(Dialog, "tableXEdit")->text(), X);
        QCOMPARE(In<QLineEdit>(Dialog, "tableYEdit")->text(), Y);
        const QString Columns = In<QPlainTextEdit>(Dialog, "tableColumnsText")->toPlainText();
        QVERIFY2(Columns.contains(QStringLiteral("1: column 1 (no name) (row numbers)")), qPrintable(Columns));
        RunAndWait(Dialog);
        TableResultsWindow* Results = Dialog->Results();
        QVERIFY(Results != nullptr);
        QCOMPARE(Line(Results->Text(), QStringLiteral("X")), QStringLiteral("height (cm)"));
        QCOMPARE(Line(Results->Text(), QStringLiteral("Y")), QStringLiteral("weight"));
        QCOMPARE(Results->windowTitle(), QStringLiteral("Parvelin — people.csv: X height (cm), Y weight"));
        QStringList Titles;
        for (QGraphicsItem* Item : Results->Plot().items())
            if (auto* Chart = dynamic_cast<QChart*>(Item))
                for (QAbstractAxis* Axis : Chart->axes()) Titles << Axis->titleText();
        QCOMPARE(Titles, (QStringList{QStringLiteral("height (cm)"), QStringLiteral("weight")}));
    }

    // A European export: ";" between cells, decimal commas. Read without a
    // choice, it gives what the same table in "," and "." gives; the preview
    // follows a choice at once.
    void DecimalCommaTablesAreRead() {
        QByteArray Comma = "a;b\n";
        QByteArray Point = "a,b\n";
        for (int I = 1; I <= 25; ++I) {
            const QByteArray A = QByteArray::number(I) + ".25";
            const QByteArray B = QByteArray::number((I * 13) % 17) + ".5";
            Comma += QByteArray(A).replace('.', ',') + ";" + QByteArray(B).replace('.', ',') + "\n";
            Point += A + "," + B + "\n";
        }
        QStringList Texts;
        for (const auto& [Name, Text] : {std::pair<const char*, QByteArray>{"comma.csv", Comma}, {"point.csv", Point}}) {
            OpenTableDialog* Dialog = OpenTableDialog::OpenFile(Write(Name, Text), Window.get());
            QVERIFY(In<QPushButton>(Dialog, "tableRunButton")->isEnabled());
            RunAndWait(Dialog);
            QVERIFY(Dialog->Results() != nullptr);
            Texts << Dialog->Results()->Text().section(QLatin1Char('\n'), 1);
        }
        QCOMPARE(Texts[0], Texts[1]);
        QCOMPARE(Line(Texts[0], QStringLiteral("N")), QStringLiteral("25"));

        OpenTableDialog* Dialog = OpenTableDialog::OpenFile(InFolder("comma.csv"), Window.get());
        auto* Preview = In<QPlainTextEdit>(Dialog, "tableColumnsText");
        QVERIFY2(Preview->toPlainText().startsWith(QStringLiteral("Read as: cells separated by semicolons, a header "
                                                                  "of names, decimal comma")),
                 qPrintable(Preview->toPlainText()));
        In<QComboBox>(Dialog, "tableDecimalCombo")->setCurrentIndex(1);
        QVERIFY2(Preview->toPlainText().contains(QStringLiteral("decimal point")), qPrintable(Preview->toPlainText()));
        QVERIFY2(Preview->toPlainText().contains(QStringLiteral("1: a (not numbers)")), qPrintable(Preview->toPlainText()));
    }

    // The results plot fills its view from the first frame; each run opens
    // a window of its own, and the plot saves.
    void ResultsWindowsFillAndStayApart() {
        OpenTableDialog* Dialog = OpenTableDialog::OpenFile(Write("people.csv", Csv(80)), Window.get());
        In<QLineEdit>(Dialog, "tableXEdit")->setText(QStringLiteral("x"));
        In<QLineEdit>(Dialog, "tableYEdit")->setText(QStringLiteral("y"));
        RunAndWait(Dialog);
        QPointer<TableResultsWindow> First = Dialog->Results();
        QVERIFY(First && QTest::qWaitForWindowExposed(First.data()));
        const QSize View = First->PlotView()->viewport()->size();
        QVERIFY2(View.width() >= 480 && View.height() >= 360, qPrintable(QString::number(View.width())));
        QCOMPARE(First->Plot().sceneRect().size().toSize(), View);
        In<QLineEdit>(Dialog, "tableYEdit")->setText(QStringLiteral("z"));
        RunAndWait(Dialog);
        QVERIFY(Dialog->Results() != First.data());
        QVERIFY(First && First->isVisible() && Dialog->Results()->isVisible());
        QCOMPARE(Dialog->Results()->windowTitle(), QStringLiteral("Parvelin — people.csv: X x, Y z"));
        First->Save(InFolder("first.svg"));
        QVERIFY(QFileInfo(InFolder("first.svg")).size() > 0);
    }

    // The reading and the analysis chosen last come back in the next dialog.
    void ChoicesAreRemembered() {
        const QString Path = Write("people.csv", Csv(30));
        OpenTableDialog* Dialog = OpenTableDialog::OpenFile(Path, Window.get());
        In<QComboBox>(Dialog, "tableMissingCombo")->setCurrentIndex(1);
        In<QComboBox>(Dialog, "tableDelimiterCombo")->setCurrentIndex(1);
        In<QLineEdit>(Dialog, "tableMissingMarksEdit")->setText(QStringLiteral("-999"));
        In<QCheckBox>(Dialog, "tableSimilarityChk")->setChecked(false);
        In<QSpinBox>(Dialog, "tablePermutationsSpin")->setValue(19);
        RunAndWait(Dialog);
        Dialog->close();
        RestartWindow();
        OpenTableDialog* Next = OpenTableDialog::OpenFile(Path, Window.get());
        QCOMPARE(In<QComboBox>(Next, "tableMissingCombo")->currentIndex(), 1);
        // How a file is read is its own.
        QCOMPARE(In<QComboBox>(Next, "tableDelimiterCombo")->currentIndex(), 0);
        QCOMPARE(In<QLineEdit>(Next, "tableMissingMarksEdit")->text(), QStringLiteral("-999"));
        QVERIFY(!In<QCheckBox>(Next, "tableSimilarityChk")->isChecked());
        QCOMPARE(In<QSpinBox>(Next, "tablePermutationsSpin")->value(), 19);
    }

    // Closing the dialog during a long analysis deletes it at once; its work
    // stops on its own, and nothing of it reaches a window.
    void ClosingTheDialogLeavesItsWorkBehind() {
        QPointer<OpenTableDialog> Dialog = OpenTableDialog::OpenFile(Write("long.csv", Csv(300)), Window.get());
        In<QSpinBox>(Dialog, "tablePermutationsSpin")->setValue(1000000);
        QTest::mouseClick(In<QPushButton>(Dialog, "tableRunButton"), Qt::LeftButton);
        QVERIFY(Dialog->Running());
        QTest::qWait(50);
        Dialog->close();
        QTRY_VERIFY(Dialog.isNull());
        QVERIFY(QThreadPool::globalInstance()->waitForDone(30000));
        QTest::qWait(100);
        QVERIFY(Window->findChildren<TableResultsWindow*>().isEmpty());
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
        // The step in work is named.
        QTRY_VERIFY_WITH_TIMEOUT(In<QLabel>(Dialog, "tableStatus")->text().startsWith(QStringLiteral("Running: permutation ")),
                                 10000);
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
