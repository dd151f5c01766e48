// "Dependence matrix...": the dialog from the Analysis menu and from the
// table dialog, its pairs computed in the background with Cancel, the
// results window's table, CSV and heatmap, and its failures in a plain box.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QGraphicsView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <cmath>

#include "tests/gui/ModalBox.h"
#include "tests/gui/WindowSuite.h"
#include "plot/DependenceScene.h"
#include "window/DependenceDialog.h"
#include "window/DependenceWindow.h"
#include "window/OpenTableDialog.h"

using namespace parvelin;

namespace {

// Five columns and a label: b follows a closely, c is a's square, d and e
// are noise; "NA" in Missing's row of d.
QByteArray Table(int Rows, int MissingRow = 0) {
    QByteArray Text = "label,a,b,c,d,e\n";
    for (int I = 1; I <= Rows; ++I) {
        // Climbs by 1/7 a row from about -1.86 and passes 0 at row 14. With more rows than that a
        // takes both signs, so c, its square, depends on a without rising or falling with it
        // throughout.
        const double A = I / 7.0 - 2;
        // Seventeen significant digits give back the same double when read. The whole numbers of d
        // repeat every 11 rows, so d holds ties: row 1 gives 37 % 11 = 4, and so does row 12.
        Text += "r" + QByteArray::number(I) + "," + QByteArray::number(A, 'g', 17) + "," +
                QByteArray::number(A + 0.1 * std::sin(I * 1.3), 'g', 17) + "," + QByteArray::number(A * A, 'g', 17) +
                "," + (I == MissingRow ? QByteArray("NA") : QByteArray::number((I * 37) % 11)) + "," +
                QByteArray::number(std::cos(I * 2.1), 'g', 17) + "\n";
    }
    return Text;
}

}  // namespace

// Each test writes a table, opens its dialog on the main window, sets the controls by object name
// and runs the job through the event loop. The helpers that return a value end the program with
// qFatal when they fail, because QVERIFY can only return from a void function.
class DependenceDialogTest : public WindowSuite {
    Q_OBJECT

private:
    // Puts the bytes unchanged into the test's own folder. The file is closed, and so flushed,
    // when Out goes out of scope, before the caller hands the path to a dialog or to the tool.
    QString Write(const char* Name, const QByteArray& Text) {
        const QString Path = InFolder(Name);
        QFile Out(Path);
        if (!Out.open(QIODevice::WriteOnly) || Out.write(Text) != Text.size()) qFatal("cannot write the table");
        return Path;
    }

    // Searches the whole tree below Dialog for the type and the object name together. Unlike
    // Control() it takes any widget as the root and never returns null, so callers use the result
    // unchecked.
    template <typename T>
    static T* In(QWidget* Dialog, const char* Name) {
        T* Found = Dialog->findChild<T*>(QString::fromLatin1(Name));
        if (Found == nullptr) qFatal("no %s", Name);
        return Found;
    }

    // Sets all five boxes, not only those named, so whatever the dialog opened with does not
    // matter and an empty list unticks everything. A name that is not in the list below is ignored
    // without a word.
    static void Tick(DependenceDialog* Dialog, const QStringList& Measures) {
        const std::pair<const char*, const char*> Boxes[] = {{"distance", "matrixDistanceChk"},
                                                             {"bias-corrected", "matrixBiasCorrectedChk"},
                                                             {"similarity", "matrixSimilarityChk"},
                                                             {"pearson", "matrixPearsonChk"},
                                                             {"spearman", "matrixSpearmanChk"}};
        for (const auto& [Name, Box] : Boxes)
            In<QCheckBox>(Dialog, Box)->setChecked(Measures.contains(QString::fromLatin1(Name)));
    }

    // The job has to end after the click returns: wait() counts only signals that arrive while it
    // waits. A timeout here leaves only this helper, not the test, which is why the callers check
    // Results() afterwards.
    static void RunAndWait(DependenceDialog* Dialog) {
        QSignalSpy Ended(Dialog, &DependenceDialog::Finished);
        QTest::mouseClick(In<QPushButton>(Dialog, "matrixRunButton"), Qt::LeftButton);
        QVERIFY(Ended.wait(60000));
    }

    // Runs the command line tool's "matrix" on the same file and returns the bytes it wrote. It
    // blocks until the tool ends. The output name is fixed, so a second call in one test would
    // replace the first result.
    QByteArray ToolCsv(const QString& Path, const QStringList& Options) {
        QProcess Tool;
        const QString Out = InFolder("tool.csv");
        Tool.start(QStringLiteral(PARVELIN_CLI_PATH),
                   QStringList{QStringLiteral("matrix"), Path, QStringLiteral("--out"), Out} + Options);
        // waitForFinished() is also false when the tool could not be started, so a wrong path ends
        // here as well as a timeout or a non-zero exit code.
        if (!Tool.waitForFinished(60000) || Tool.exitCode() != 0)
            qFatal("the tool failed: %s", Tool.readAllStandardError().constData());
        // This local In hides the member template of the same name for the rest of the function.
        QFile In(Out);
        if (!In.open(QIODevice::ReadOnly)) qFatal("no tool.csv");
        return In.readAll();
    }

private slots:
    // Qt Test calls init() and cleanup() around every row of a data-driven test too, so no row
    // sees the files, settings or windows of the one before.
    void init() { StartWindow(); }
    void cleanup() { StopWindow(); }

    // Analysis ▸ Dependence matrix... asks for a table and opens its dialog.
    void MenuEntryOpensTheDialog() {
        // The entry is looked for only in the Analysis menu, by object name. The menu's text
        // includes the "&" of its keyboard mnemonic, so changing that letter makes the search come
        // back null.
        QAction* Entry = nullptr;
        for (QAction* Menu : Window->Menus()->actions())
            if (Menu->text() == QStringLiteral("&Analysis"))
                for (QAction* Item : Menu->menu()->actions())
                    if (Item->objectName() == QStringLiteral("dependenceMatrixAction")) Entry = Item;
        QVERIFY(Entry != nullptr);
        QCOMPARE(Entry->text(), QStringLiteral("Dependence matrix..."));
        const QString Path = Write("wide.csv", Table(30));
        // Armed before the trigger, which would otherwise wait on the file dialog with nobody to
        // answer it. The cast gives null for any other modal widget, so the poller keeps waiting
        // until a file dialog is the active one.
        OnNextWidget([] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); },
                     [Path](QWidget* Found) {
                         auto* Files = static_cast<QFileDialog*>(Found);
                         Files->selectFile(Path);
                         // accept() is protected in QFileDialog; being a slot, it can still be
                         // called by name.
                         QMetaObject::invokeMethod(Files, "accept");
                     });
        Entry->trigger();
        // Waits for the dialog instead of expecting it as soon as the trigger returns; the count
        // of 1 also rules out a second one.
        QTRY_COMPARE(Window->findChildren<DependenceDialog*>().size(), 1);
        DependenceDialog* Dialog = Window->findChildren<DependenceDialog*>().first();
        QVERIFY(Dialog->isVisible());
        QCOMPARE(Dialog->windowTitle(), QStringLiteral("Dependence matrix — wide.csv"));
    }

    // The table dialog's "Dependence matrix..." opens the dialog of its
    // table, read with its choices.
    void TableDialogOpensItsMatrix() {
        // Cells are parted by ";" and the comma is the decimal mark, so the first row reads 1.5,
        // 2, 3. The local Table hides the function that builds the wide table.
        OpenTableDialog* Table = OpenTableDialog::OpenFile(Write("semi.csv", "a;b;c\n1,5;2;3\n2;3,5;1\n3;1;2\n4;4;4\n5;2;1\n"),
                                                           Window.get());
        // Chosen before the button is pressed, and looked for again below in the matrix dialog's
        // combo of the same object name.
        In<QComboBox>(Table, "tableDecimalCombo")->setCurrentIndex(2);
        QTest::mouseClick(In<QPushButton>(Table, "tableMatrixButton"), Qt::LeftButton);
        DependenceDialog* Dialog = Table->MatrixDialog();
        QVERIFY(Dialog != nullptr && Dialog->isVisible());
        QCOMPARE(In<QComboBox>(Dialog, "tableDecimalCombo")->currentIndex(), 2);
        RunAndWait(Dialog);
        QVERIFY(Dialog->Results() != nullptr);
        // The header is matched to its line end: with nothing ticked here, the dialog starts with
        // the distance measure alone and no test. N is 5 only if every row was read, "1,5" and
        // "3,5" included. The value itself is left open.
        QVERIFY2(QByteArray::fromStdString(Dialog->Results()->Csv()).startsWith("x,y,N,distCorr\na,b,5,"),
                 Dialog->Results()->Csv().c_str());
    }

    // The window's pairs are, byte for byte, the rows the tool writes for
    // the same choices.
    void RowsAreTheTools_data() {
        // The values of each row below follow the order of these columns. Tool must ask for the
        // same as the fields before it; an empty string stands for a field left blank and an
        // option not passed.
        QTest::addColumn<QStringList>("Measures");
        QTest::addColumn<int>("Test");  // as the dialog lists them: none, t, chi-square, permutation
        QTest::addColumn<int>("Adjust");
        QTest::addColumn<QString>("Columns");
        QTest::addColumn<QString>("Against");
        QTest::addColumn<int>("Missing");
        QTest::addColumn<QStringList>("Tool");
        QTest::newRow("every numeric column, no test")
            << QStringList{"distance", "pearson", "spearman"} << 0 << 0 << "" << "" << 0
            << QStringList{"--measure", "distance,pearson,spearman"};
        // Columns count from 1 with the label as the first, so 2-5 are a, b, c and d, which make 6
        // pairs.
        QTest::newRow("t-test, BY")
            << QStringList{"distance", "bias-corrected"} << 1 << 1 << "2-5" << "" << 0
            << QStringList{"--columns", "2-5", "--measure", "distance,bias-corrected", "--test", "t", "--adjust", "by"};
        // The 19 permutations and seed 7 repeat what the test types into the dialog for every row.
        // The other rows do not pass them to the tool, so there they must not change the output.
        QTest::newRow("permutations, Holm")
            << QStringList{"distance", "similarity"} << 3 << 2 << "" << "" << 0
            << QStringList{"--measure", "distance,similarity", "--permutations", "19", "--seed", "7", "--adjust",
                           "holm"};
        QTest::newRow("against a response, chi-square")
            << QStringList{"bias-corrected", "pearson"} << 2 << 0 << "" << "c" << 0
            << QStringList{"--against", "c", "--measure", "bias-corrected,pearson", "--test", "chi-square"};
        QTest::newRow("pairwise")
            << QStringList{"distance"} << 0 << 0 << "" << "" << 2
            << QStringList{"--missing", "pairwise"};
        QTest::newRow("rows left out")
            << QStringList{"distance"} << 0 << 0 << "" << "" << 1
            << QStringList{"--missing", "omit"};
    }

    // Sets every choice from the row, runs the dialog, then runs the tool on the same file and
    // compares the window's CSV, the saved file and the table on screen with what the tool wrote.
    void RowsAreTheTools() {
        QFETCH(QStringList, Measures);
        QFETCH(int, Test);
        QFETCH(int, Adjust);
        QFETCH(QString, Columns);
        QFETCH(QString, Against);
        QFETCH(int, Missing);
        QFETCH(QStringList, Tool);
        // Only the rows that choose a way to treat missing values get the "NA", in row 9 of d.
        const QString Path = Write("wide.csv", Table(40, Missing > 0 ? 9 : 0));
        DependenceDialog* Dialog = DependenceDialog::OpenFile(Path, Window.get());
        Tick(Dialog, Measures);
        In<QComboBox>(Dialog, "matrixTestCombo")->setCurrentIndex(Test);
        In<QComboBox>(Dialog, "matrixAdjustCombo")->setCurrentIndex(Adjust);
        In<QSpinBox>(Dialog, "matrixPermutationsSpin")->setValue(19);
        In<QLineEdit>(Dialog, "matrixSeedEdit")->setText(QStringLiteral("7"));
        In<QLineEdit>(Dialog, "matrixColumnsEdit")->setText(Columns);
        In<QLineEdit>(Dialog, "matrixAgainstEdit")->setText(Against);
        In<QComboBox>(Dialog, "matrixMissingCombo")->setCurrentIndex(Missing);
        RunAndWait(Dialog);
        DependenceWindow* Results = Dialog->Results();
        QVERIFY(Results != nullptr);
        const QByteArray Expected = ToolCsv(Path, Tool);
        QCOMPARE(QByteArray::fromStdString(Results->Csv()), Expected);
        Results->SaveCsv(InFolder("window.csv"));
        QFile Saved(InFolder("window.csv"));
        QVERIFY(Saved.open(QIODevice::ReadOnly));
        QCOMPARE(Saved.readAll(), Expected);
        // The table holds a row per pair and sorts by its numbers.
        const int Pairs = static_cast<int>(Expected.count('\n')) - 1;
        // One line of the CSV is the header, the others are pairs: 7 line ends mean 6 pairs.
        QTableWidget* Rows = Results->Pairs();
        QCOMPARE(Rows->rowCount(), Pairs);
        Rows->sortItems(2 + 1, Qt::DescendingOrder);
        for (int R = 1; R < Rows->rowCount(); ++R)
            if (!Rows->item(R, 3)->text().isEmpty())
                QVERIFY(Rows->item(R - 1, 3)->text().toDouble() >= Rows->item(R, 3)->text().toDouble());
        QCOMPARE(Results->TableText().count(QLatin1Char('\n')), Pairs + 1);
    }

    // Pointing at a cell of the heatmap names its pair and values; a click
    // opens the pair.
    void HoverShowsThePair() {
        DependenceDialog* Dialog = DependenceDialog::OpenFile(Write("wide.csv", Table(40)), Window.get());
        // With one measure and no test, the status line ends with the value of distCorr, which the
        // comparison further down relies on.
        Tick(Dialog, {QStringLiteral("distance")});
        In<QComboBox>(Dialog, "matrixTestCombo")->setCurrentIndex(0);
        RunAndWait(Dialog);
        DependenceWindow* Results = Dialog->Results();
        QVERIFY(Results != nullptr);
        Results->show();
        // The view needs its size on screen before its points can be mapped to the scene.
        QVERIFY(QTest::qWaitForWindowExposed(Results));
        QGraphicsView* View = Results->PlotView();
        // A null point means "not found yet" and ends both loops once it is replaced. The scan
        // goes down the view in steps of 4 pixels, one column of points after another.
        QPoint Found;
        for (int X = 0; X < View->width() && Found.isNull(); X += 4)
            for (int Y = 0; Y < View->height() && Found.isNull(); Y += 4) {
                const auto Cell = Results->Plot().CellAt(View->mapToScene(QPoint(X, Y)));
                // Cells on the diagonal pair a column with itself and are passed over.
                if (Cell && Cell->first != Cell->second) Found = QPoint(X, Y);
            }
        QVERIFY(!Found.isNull());
        QTest::mouseMove(View->viewport(), Found);
        QMouseEvent Move(QEvent::MouseMove, Found, View->viewport()->mapToGlobal(Found), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        // sendEvent() returns after the view has handled the move, so the label can be read at
        // once.
        QApplication::sendEvent(View->viewport(), &Move);
        const QString Shown = In<QLabel>(Results, "dependenceStatus")->text();
        // N is the table's 40 rows. A value starting with "0." also fits a pair of two different
        // columns, as a column with itself would give 1.
        QVERIFY2(Shown.contains(QStringLiteral(" × ")) && Shown.contains(QStringLiteral("N 40; distCorr 0.")),
                 qPrintable(Shown));
        // A click opens the pair as the table dialog shows one pair, with
        // the same value.
        QTest::mouseClick(View->viewport(), Qt::LeftButton, Qt::NoModifier, Found);
        QTRY_VERIFY_WITH_TIMEOUT(Results->PairWindow() != nullptr, 20000);
        // Takes all that follows the name: "N 40; distCorr 0.98" gives "0.98". The line end added
        // in the next check makes the whole number match, so 0.981 in the pair's window would not
        // pass for 0.98.
        const QString Value = Shown.section(QStringLiteral("distCorr "), 1);
        QVERIFY2(Results->PairWindow()->Text().contains(QStringLiteral("distCorr: ") + Value + QLatin1Char('\n')),
                 qPrintable(Results->PairWindow()->Text()));
        QVERIFY2(Results->PairWindow()->Text().contains(QStringLiteral("\nN: 40\n")),
                 qPrintable(Results->PairWindow()->Text()));
    }

    // Cancel stops the pairs; progress names the pair in work.
    void CancelStopsThePairs() {
        // The five numeric columns make 5 * 4 / 2 = 10 pairs, the number the status must show.
        DependenceDialog* Dialog = DependenceDialog::OpenFile(Write("long.csv", Table(300)), Window.get());
        Tick(Dialog, {QStringLiteral("distance")});
        In<QComboBox>(Dialog, "matrixTestCombo")->setCurrentIndex(3);
        // A pair takes seconds, the ten of them several times more.
        In<QSpinBox>(Dialog, "matrixPermutationsSpin")->setValue(100000);
        QSignalSpy Ended(Dialog, &DependenceDialog::Finished);
        QTest::mouseClick(In<QPushButton>(Dialog, "matrixRunButton"), Qt::LeftButton);
        QVERIFY(Dialog->Running());
        // Cancel is pressed only after a pair is reported in work, so the test stops a computation
        // under way and not one still waiting to start.
        QTRY_VERIFY_WITH_TIMEOUT(In<QLabel>(Dialog, "matrixStatus")->text().startsWith(QStringLiteral("Running: pair ")),
                                 20000);
        QVERIFY2(In<QLabel>(Dialog, "matrixStatus")->text().contains(QStringLiteral(" of 10")),
                 qPrintable(In<QLabel>(Dialog, "matrixStatus")->text()));
        QTest::mouseClick(In<QPushButton>(Dialog, "matrixCancelButton"), Qt::LeftButton);
        // Finished comes after a cancelled run too; the state is checked only then, because the
        // work stops some time after the click.
        QVERIFY(Ended.wait(30000));
        QVERIFY(!Dialog->Running());
        QVERIFY(Dialog->Results() == nullptr);
        QCOMPARE(In<QLabel>(Dialog, "matrixStatus")->text(), QStringLiteral("Cancelled"));
    }

    // Failures, of the choices or of the table, show in a plain box in the
    // dialog's words.
    void FailuresShowInAPlainBox_data() {
        // Message is a part of the box's text. The first two rows fail by the choices alone, the
        // last two by the columns picked: labels that are not numbers, and a single column with
        // nothing to pair it with.
        QTest::addColumn<QStringList>("Measures");
        QTest::addColumn<int>("Test");
        QTest::addColumn<QString>("Columns");
        QTest::addColumn<QString>("Message");
        QTest::newRow("t-test without its measure")
            << QStringList{"distance"} << 1 << "" << "tick \"Bias-corrected distance correlation\"";
        QTest::newRow("no measure") << QStringList{} << 0 << "" << "Tick at least one of the measures";
        QTest::newRow("labels") << QStringList{"distance"} << 0 << "label,a" << "\"r1\" is not a finite number";
        QTest::newRow("one column") << QStringList{"distance"} << 0 << "a"
                                    << "The table has 1 column to pair; the matrix needs at least 2";
    }

    void FailuresShowInAPlainBox() {
        QFETCH(QStringList, Measures);
        QFETCH(int, Test);
        QFETCH(QString, Columns);
        QFETCH(QString, Message);
        DependenceDialog* Dialog = DependenceDialog::OpenFile(Write("wide.csv", Table(20)), Window.get());
        Tick(Dialog, Measures);
        In<QComboBox>(Dialog, "matrixTestCombo")->setCurrentIndex(Test);
        In<QLineEdit>(Dialog, "matrixColumnsEdit")->setText(Columns);
        // The poller writes into this local, so it has to live until the box has been seen or the
        // poller has given up.
        ModalBox Box;
        OnNextModalBox(&Box, [](QMessageBox* Found) { Found->button(QMessageBox::Ok)->click(); });
        QSignalSpy Ended(Dialog, &DependenceDialog::Finished);
        QTest::mouseClick(In<QPushButton>(Dialog, "matrixRunButton"), Qt::LeftButton);
        // The box may open only after the click has returned, so the event loop is kept running
        // until the poller has recorded it.
        QTRY_VERIFY_WITH_TIMEOUT(Box.Seen, 30000);
        QCOMPARE(Box.ObjectName, QStringLiteral("plainErrorBox"));
        QCOMPARE(Box.Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QVERIFY2(Box.Text.contains(Message), qPrintable(Box.Text));
        // No option of the command line tool, such as "--measure", may turn up in the dialog's
        // message.
        QVERIFY2(!Box.Text.contains(QStringLiteral("--")), qPrintable(Box.Text));
        // Still -1, so closing the box did not reach the exit hook.
        QCOMPARE(ExitCode, -1);
        QVERIFY(Window->isVisible() && Dialog->isVisible());
        QVERIFY(Dialog->Results() == nullptr);
    }
};

int main(int argc, char** argv) {
    // Has to come before the application is constructed, which is when Qt picks its platform
    // plugin. A value already set in the environment wins, so the tests can also run on a real
    // screen.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // StartWindow() sets its exit hook on this instance, so it must exist before any test runs.
    ParvelinApplication Application(argc, argv);
    DependenceDialogTest Test;
    return QTest::qExec(&Test, argc, argv);
}

#include "dependence_dialog_test.moc"
