// The ten run buttons clicked on the offscreen platform: the sample file each
// writes into the working folder, the results each shows, runs stopped by a
// field without a number, by a scale of 0 or by a file that cannot be
// written (each followed by a run that finishes), and the scale fit.
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QCheckBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "run/NumberText.h"
#include "window/ParvelinApplication.h"
#include "run/Run.h"
#include "run/RunTable.h"
#include "window/WindowLayout.h"
#include "run/SampleFiles.h"
#include "window/uParvelin.h"
#include "generation/uFunctGeneration.h"
#include "tests/gui/ModalBox.h"
#include "tests/gui/ShownText.h"
#include "tests/gui/WindowSuite.h"

using namespace parvelin;

namespace {

// Drives the window through its run buttons and judges each run by three things: the file in the
// working folder, the texts in the result fields and the window's LastRun. Expected results are
// recomputed by a separate Engine from the sample held in LastRun, then compared as displayed
// text. A test marks the result fields first, installs a poller that will close the modal box, and
// then clicks or presses a key. The window is started before and stopped after each data row, so
// rows share no window state.
const char* const RealResults[] = {"dcorrTxt", "scorrTxt"};
const char* const ComplexDistance[] = {"totdisttxt", "redisttxt", "imdisttxt"};
const char* const ComplexSimilarity[] = {"totsimtxt", "resimtxt", "imsimtxt"};

// The fields a run of the row shows its results in.
std::vector<const char*> ResultFields(const RunRow& Row) {
    // Real and complex runs use disjoint sets of fields: two names here, six below. That lets a
    // test check that the other kind's fields kept their mark.
    if (!Row.Complex()) return {std::begin(RealResults), std::end(RealResults)};
    std::vector<const char*> Fields(std::begin(ComplexDistance), std::end(ComplexDistance));
    Fields.insert(Fields.end(), std::begin(ComplexSimilarity), std::end(ComplexSimilarity));
    return Fields;
}

// Stands in a result field for "not written by this run".
const QString Untouched = QStringLiteral("-");

// Looks the button up by its object name among the window's controls and follows the entry's Run
// to the row. An unknown name ends the process through qFatal, so no return is needed after the
// loop.
const RunRow& RowOfButton(const QString& Button) {
    for (const ControlEntry& Entry : WindowControls) {
        if (Entry.Kind == ControlKind::Button && Button == QLatin1String(Entry.Name)) return RunRowOf(Entry.Run);
    }
    qFatal("no run of the button %s", qPrintable(Button));
}

// The inverse of RowOfButton. Rows are matched by address, not by content, so Row must refer to
// the very element that RunRowOf returns; a copy of a row would end in qFatal.
const char* ButtonOf(const RunRow& Row) {
    for (const ControlEntry& Entry : WindowControls) {
        if (Entry.Kind == ControlKind::Button && &RunRowOf(Entry.Run) == &Row) return Entry.Name;
    }
    qFatal("no button runs %s", Row.Name);
}

// Shown and Number both take the separator from here, so a text formatted in the system locale is
// parsed back with the same decimal point.
std::string Separator() { return QLocale::system().decimalPoint().toStdString(); }

// The display form in the user's notation.
QString Shown(Real Value) { return QString::fromStdString(RealToStr(Value, Separator())); }

// Gives an empty array for a file that cannot be opened as well as for an empty one; the size
// comparisons in the tests catch both.
QByteArray Contents(const char* FN) {
    QFile File(QString::fromLatin1(FN));
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

// Builds a line as the sample files hold it: a blank before each field and CR LF at the end. With
// the blank a field takes 16 bytes, so two values make a line of 2 · 16 + 2 = 34 bytes.
QByteArray SampleLine(std::initializer_list<Real> Values) {
    QByteArray Line;
    for (const Real Value : Values) Line += ' ' + QByteArray::fromStdString(SampleField(Value));
    return Line + "\r\n";
}

// Whether Text ends with Pattern, a "?" in which stands for any character.
bool EndsLike(const QByteArray& Text, const QByteArray& Pattern) {
    // An empty pattern passes this test and the loop below, which is how a row without a known
    // last line is accepted.
    if (Text.size() < Pattern.size()) return false;
    const qsizetype Start = Text.size() - Pattern.size();
    for (qsizetype I = 0; I < Pattern.size(); ++I) {
        if (Pattern[I] != '?' && Pattern[I] != Text[Start + I]) return false;
    }
    return true;
}

// A log-scale on the fit's grid of 1/16, up to the digits shown.
bool OnTheGrid(Real Scale) {
    // exp(1/16) gives 1 and passes, while 7 gives about 31.13 and fails. The tolerance covers the
    // digits lost when the scale was shown as text. A scale of 0 or below leads to NaN here, and
    // the comparison is then false.
    const Real Sixteenths = std::log(Scale) * 16;
    return std::fabs(Sixteenths - std::round(Sixteenths)) < 1e-9L;
}

// Moves a scale read back from its field to the nearest grid point, which undoes the rounding of
// the display. For instance 7 goes to exp(31/16), about 6.94.
Real GridScale(Real Scale) { return std::exp(std::round(std::log(Scale) * 16) / 16); }

}  // namespace

class RunsTest : public WindowSuite {
    Q_OBJECT

private:
    // Computes what the fields must show, on the window's sample.
    Engine Check;

    // findChild returns null for a name that no line edit in the window has, and Text, Number and
    // MarkResults use the result unchecked. Names passed in must therefore be existing line edits.
    QLineEdit* Field(const char* Name) { return Window->findChild<QLineEdit*>(QString::fromLatin1(Name)); }
    QString Text(const char* Name) { return Field(Name)->text(); }
    Real Number(const char* Name) { return StrToReal(Text(Name).toStdString(), Separator(), ""); }
    QCheckBox* MaxSxyChk() { return Window->findChild<QCheckBox*>(QStringLiteral("MaxSxyChk")); }

    // Marks the fields of both kinds, whichever run follows, so a run that writes into the wrong
    // kind is noticed too. It has to come before the click, or it would wipe the results.
    void MarkResults() {
        for (const char* Name : RealResults) Field(Name)->setText(Untouched);
        for (const char* Name : ComplexDistance) Field(Name)->setText(Untouched);
        for (const char* Name : ComplexSimilarity) Field(Name)->setText(Untouched);
    }

    // Clicks the button; the box that opens is closed with OK (or Cancel
    // for the error box, when asked).
    ModalBox Click(const RunRow& Row, QMessageBox::StandardButton Answer = QMessageBox::Ok) {
        ModalBox Box;
        // The poller must be in place before the click: the run opens its box inside the click,
        // and mouseClick does not return until that box is closed. Box is filled in meanwhile, and
        // Seen stays false if nothing opened.
        OnNextModalBox(&Box, [Answer](QMessageBox* Open) { Press(Open, Answer); });
        QTest::mouseClick(Window->findChild<QPushButton*>(QString::fromLatin1(ButtonOf(Row))), Qt::LeftButton);
        return Box;
    }

    // A failing check in a helper like this one leaves only the helper. The calling test carries
    // on, so one failure may be followed by others that stem from it.
    void ExpectFinished(const ModalBox& Box) {
        QVERIFY(Box.Seen);
        QCOMPARE(Box.Text, QStringLiteral("finished"));
    }

    // The distance and similarity results of the window's sample, as the
    // fields must show them.
    void ExpectResultsOfTheSample(const RunRow& Row, Real SX, Real SY) {
        // Returns before the dereference below when the window holds no finished run.
        QVERIFY(Window->LastRun());
        const RunSample& S = Window->LastRun()->Sample;
        QCOMPARE(S.N(), Row.N);
        QCOMPARE(S.Complex, Row.Complex());
        if (Row.Complex()) {
            const ComplexView X{S.XRe.View(), S.XIm.View()}, Y{S.YRe.View(), S.YIm.View()};
            // The distance results take no scales; SX and SY enter only the similarity results
            // further down. The comparisons are of texts, so the recomputed values must agree in
            // every digit shown.
            const CoherenceResult D = Check.DistCoh(X, Y);
            QCOMPARE(Text("totdisttxt"), Shown(D.Tot));
            QCOMPARE(Text("redisttxt"), Shown(D.Re));
            QCOMPARE(Text("imdisttxt"), Shown(D.Im));
            const CoherenceResult C = Check.SimCoh(X, Y, 2, SX, SY);
            QCOMPARE(Text("totsimtxt"), Shown(C.Tot));
            QCOMPARE(Text("resimtxt"), Shown(C.Re));
            QCOMPARE(Text("imsimtxt"), Shown(C.Im));
        } else {
            QCOMPARE(S.Y.P(), Row.Q);
            QCOMPARE(Text("dcorrTxt"), Shown(Check.DistCorr(S.X.View(), S.Y.View()).R));
            QCOMPARE(Text("scorrTxt"), Shown(Check.SimCorr(S.X.View(), S.Y.View(), 2, SX, SY).R));
        }
    }

private slots:
    // Qt Test calls init and cleanup around each data row, not once per test function, so a row
    // starts from the window's initial texts.
    void init() { StartWindow(); }
    void cleanup() { StopWindow(); }

    // The sizes follow from the fixed field width of 16 bytes plus CR LF. Two fields make 34
    // bytes, so 34000 is 1000 lines and 68000 is 2000. Three fields make 50 bytes and four make
    // 66, so 45000 and 59400 are both 900 lines.
    void eachButtonRunsItsExperiment_data() {
        QTest::addColumn<QString>("Button");
        QTest::addColumn<int>("Size");
        QTest::addColumn<QByteArray>("First");   // the first two lines
        QTest::addColumn<QByteArray>("Last");    // the last line, "?" for any character; random dots have none
        // The abscissas divide 0 to 1 into 999 steps, so the second line holds 1/999 =
        // 1.001001E-3.
        QTest::newRow("Line.txt") << "LineButt" << 34000
            << SampleLine({0, 0}) + "  1.001001E-0003  1.001001E-0003\r\n" << SampleLine({1, 1});
        QTest::newRow("Xshape.txt") << "Xbutt" << 68000 << SampleLine({0, 0}) + "  1.001001E-0003  1.001001E-0003\r\n"
                                    << SampleLine({1, 0});
        QTest::newRow("SinePlusLine.txt") << "SineLineButt" << 34000
            << SampleLine({0, 0}) + "  1.001001E-0003  2.301238E-0002\r\n" << SampleLine({1, 1});
        // With both patterns empty, startsWith and EndsLike accept whatever the file holds. What
        // remains is the size, the line count and the comparison of the first line with the run's
        // own sample.
        QTest::newRow("RandomDotsBox.txt") << "RandBoxButt" << 34000 << QByteArray() << QByteArray();
        // The abscissa goes from -1 to 1 in steps of 2/999, giving -0.997998 on the second line.
        // The lower arc comes first: -sqrt(1 - 0.997998²) = -0.0632455.
        QTest::newRow("Circle.txt") << "CircleButt" << 34000
            << QByteArray(" -1.000000E+0000  0.000000E+0000\r\n -9.979980E-0001 -6.324552E-0002\r\n")
            // The last ordinate is a negative zero, but adding the noise 0·(2U − 1)
            // gives it the sign of the draw.
            << QByteArray("  1.000000E+0000 ?0.000000E+0000\r\n");
        QTest::newRow("Paraboloid.txt") << "ParaboloidButt" << 45000
            << QByteArray("  2.000000E+0000 -1.000000E+0000 -1.000000E+0000\r\n"
                          "  1.866825E+0000 -1.000000E+0000 -9.310345E-0001\r\n")
            << SampleLine({2, 1, 1});
        // The columns are the real and imaginary parts of the input, then of the response. The
        // numbers fit a coefficient of 0.5 - i: (0.5 - i)(1 + i) = 1.5 - 0.5i, the last line.
        QTest::newRow("CmplxLinear.txt") << "CmplxLinButt" << 59400
            << SampleLine({-1, -1, -1.5L, 0.5L}) + " -1.000000E+0000 -9.310345E-0001 -1.431034E+0000  5.344828E-0001\r\n"
            << SampleLine({1, 1, 1.5L, -0.5L});
        // Both corners give the same response, since (-1 - i)² and (1 + i)² are both 2i, and (0.5
        // - i) · 2i = 2 + i.
        QTest::newRow("CmplxQuad.txt") << "CmplxQuadButt" << 59400 << SampleLine({-1, -1, 2, 1})
            << SampleLine({1, 1, 2, 1});
        QTest::newRow("CmplxSqrt.txt") << "CmplxSqrtButt" << 59400
            << QByteArray(" -1.000000E+0000 -1.000000E+0000 -8.711392E-0001 -1.004432E+0000\r\n")
            << QByteArray("  1.000000E+0000  1.000000E+0000  1.004432E+0000 -8.711392E-0001\r\n");
        // Both corners show the same response, which corresponds to an angle of π/4 for -1 - i as
        // well as for 1 + i. The real part is then 0.5 · 0.346574 + 0.785398 = 0.958685.
        QTest::newRow("CmplxLog.txt") << "CmplxLogButt" << 59400
            << QByteArray(" -1.000000E+0000 -1.000000E+0000  9.586850E-0001  4.612549E-0002\r\n")
            << QByteArray("  1.000000E+0000  1.000000E+0000  9.586850E-0001  4.612549E-0002\r\n");
    }

    // With the initial texts: no noise, so the files hold the exact shapes.
    void eachButtonRunsItsExperiment() {
        QFETCH(QString, Button);
        QFETCH(int, Size);
        QFETCH(QByteArray, First);
        QFETCH(QByteArray, Last);
        const RunRow& Row = RowOfButton(Button);
        // The handler is the button's name and "Click".
        QVERIFY(Window->metaObject()->indexOfSlot(Button.toLatin1().append("Click()").constData()) >= 0);
        QCOMPARE(Window->findChild<QPushButton*>(Button)->text(), QString::fromLatin1(Row.Caption));

        MarkResults();
        ExpectFinished(Click(Row));

        const QByteArray File = Contents(Row.FileName);
        QCOMPARE(File.size(), Size);
        QCOMPARE(File.count("\r\n"), Row.N);
        QVERIFY2(File.startsWith(First), File.left(First.size()).constData());
        QVERIFY2(EndsLike(File, Last), File.right(Last.size()).constData());
        const RunSample& S = Window->LastRun()->Sample;
        // Ties the file to the sample kept in memory, on which the results are recomputed below.
        // For the random dots this is the one check of what a line contains. Sample indices start
        // at 1.
        QCOMPARE(File.left(File.indexOf('\n') + 1),
                 Row.Complex() ? SampleLine({S.XRe(1, 1), S.XIm(1, 1), S.YRe(1, 1), S.YIm(1, 1)})
                 : Row.Q == 2  ? SampleLine({S.X(1, 1), S.Y(1, 1), S.Y(1, 2)})
                               : SampleLine({S.X(1, 1), S.Y(1, 1)}));

        ExpectResultsOfTheSample(Row, 1, 1);
        // The other kind's result fields and the scales stay as they were.
        for (const char* Id : RealResults) QCOMPARE(Text(Id) == Untouched, Row.Complex());
        // Comparing two truth values checks both directions at once: a complex run must have
        // replaced the mark, and a real run must have left it.
        for (const char* Id : ComplexDistance) QCOMPARE(Text(Id) == Untouched, !Row.Complex());
        for (const char* Id : ComplexSimilarity) QCOMPARE(Text(Id) == Untouched, !Row.Complex());
        QCOMPARE(Text("XweightTxt"), QStringLiteral("1"));
        QCOMPARE(Text("YweightTxt"), QStringLiteral("1"));
        // The 89-pixel coherence fields are too narrow for most results.
        for (const char* Id : ResultFields(Row)) QVERIFY2(ShowsItsStart(Field(Id)), Id);
    }

    // The response distances are |a| times the input distances.
    void complexLinearHasTotalDistanceCoherenceOne() {
        ExpectFinished(Click(RunRowOf(RunId::CmplxLin)));
        // A common factor in the distances cancels in the coherence, so the total is 1 up to
        // rounding. The two shares below add up to it: 0.1685 + 0.8315 = 1.
        QVERIFY(std::fabs(Number("totdisttxt") - 1) < 1e-15L);
        QVERIFY(std::fabs(Number("redisttxt") - 0.1685L) < 5e-5L);
        QVERIFY(std::fabs(Number("imdisttxt") - 0.8315L) < 5e-5L);
    }

    // Written depends on when the run needs the spoilt field. Noise and coefficients go into the
    // sample, so a bad one stops the run before there is a file. The exponent and the scales are
    // needed after the distance measure, so the file and the distance results are already there.
    void failedRunsKeepWhatWasDone_data() {
        QTest::addColumn<QString>("Button");
        QTest::addColumn<QString>("Spoilt");
        QTest::addColumn<QString>("Typed");
        QTest::addColumn<bool>("Ticked");
        QTest::addColumn<QString>("Message");
        QTest::addColumn<bool>("Written");  // the sample file and the distance measure
        QTest::newRow("empty noise") << "LineButt" << "noisetxt" << "" << false << "\"\" is an invalid float" << false;
        QTest::newRow("complex noise") << "CmplxQuadButt" << "noisetxt" << "0x10" << true
                                       << "\"0x10\" is an invalid float" << false;
        QTest::newRow("coefficient Re") << "CmplxSqrtButt" << "ReTxt" << "a" << false << "\"a\" is an invalid float"
                                        << false;
        QTest::newRow("coefficient Im") << "CmplxLogButt" << "ImTxt" << " " << false << "\" \" is an invalid float"
                                        << false;
        QTest::newRow("exponent") << "SineLineButt" << "distexpTxt" << "e5" << false << "\"e5\" is an invalid float"
                                  << true;
        QTest::newRow("exponent, box ticked") << "ParaboloidButt" << "distexpTxt" << "two" << true
                                              << "\"two\" is an invalid float" << true;
        // Ticking the box has the scales fitted, yet the typed ones are still read, so a text that
        // is no number stops these runs as well.
        QTest::newRow("sx, box ticked") << "CircleButt" << "XweightTxt" << "1e" << true << "\"1e\" is an invalid float"
                                        << true;
        QTest::newRow("sy, complex, box ticked") << "CmplxLinButt" << "YweightTxt" << "." << true
                                                 << "\".\" is an invalid float" << true;
        // A 0 parses as a number, so this run gets past the reading of the fields and fails later,
        // with a message of its own and no similarity result.
        QTest::newRow("sx 0") << "LineButt" << "XweightTxt" << "0" << false << "Division by zero" << true;
        QTest::newRow("sy 0, complex") << "CmplxQuadButt" << "YweightTxt" << "0" << false << "Division by zero"
                                       << true;
    }

    // Each failure followed by a run that finishes in the same window.
    void failedRunsKeepWhatWasDone() {
        QFETCH(QString, Button);
        QFETCH(QString, Spoilt);
        QFETCH(QString, Typed);
        QFETCH(bool, Ticked);
        QFETCH(QString, Message);
        QFETCH(bool, Written);
        const RunRow& Row = RowOfButton(Button);
        auto* Edit = Window->findChild<QLineEdit*>(Spoilt);
        // Kept so that the second run in this test starts from a valid field again.
        const QString Initial = Edit->text();
        Edit->setText(Typed);
        MaxSxyChk()->setChecked(Ticked);
        MarkResults();

        const ModalBox Error = Click(Row);
        QVERIFY(Error.Seen);
        QCOMPARE(Error.ObjectName, QStringLiteral("errorBox"));
        QCOMPARE(Error.Text, Message);
        QCOMPARE(ExitCode, -1);

        // The false case holds only if the working folder had no such file before the click.
        QCOMPARE(QFile::exists(QString::fromLatin1(Row.FileName)), Written);
        for (const char* Id : ComplexDistance) QCOMPARE(Text(Id) != Untouched, Written && Row.Complex());
        QCOMPARE(Text("dcorrTxt") != Untouched, Written && !Row.Complex());
        // The similarity fields keep their mark in every row of the table, even in those where the
        // distance results were already written.
        for (const char* Id : ComplexSimilarity) QCOMPARE(Text(Id), Untouched);
        QCOMPARE(Text("scorrTxt"), Untouched);
        QCOMPARE(Edit->text(), Typed);
        for (const char* Id : {"XweightTxt", "YweightTxt"}) {
            // Spoilt is a QString, so this compares the characters and not the pointers. The scale
            // that was spoilt is left out because it still holds the typed text, as checked above.
            if (Id != Spoilt) QCOMPARE(Text(Id), QStringLiteral("1"));
        }
        // A failed run leaves no LastRun, even when its file and its distance results exist.
        QVERIFY(!Window->LastRun());

        // With the text restored and the box unticked, both scales are 1 again, which is what the
        // check of the results below assumes.
        Edit->setText(Initial);
        MaxSxyChk()->setChecked(false);
        ExpectFinished(Click(Row));
        ExpectResultsOfTheSample(Row, 1, 1);
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    // Root passes permission bits, not an immutable file; where the file
    // system has no such attribute, /sys refuses new files even to root.
    void unwritableFileStopsBeforeAnyStatistic() {
        const RunRow& Row = RunRowOf(RunId::Line);
        // The attribute can only be set on an existing file, so the file is created first. The
        // descriptor stays open because it is needed again to clear the attribute.
        const int Existing = open(Row.FileName, O_CREAT | O_WRONLY, 0644);
        QVERIFY(Existing >= 0);
        int Flags = 0;
        // FS_IOC_SETFLAGS replaces the whole set of flags, so the present ones are read first and
        // one bit is added in between by the comma expression. If the reading fails, nothing is
        // set. Setting this bit takes a privilege, so an ordinary user usually ends up in the
        // branch below.
        const bool Immutable = ioctl(Existing, FS_IOC_GETFLAGS, &Flags) == 0 &&
                               (Flags |= FS_IMMUTABLE_FL, ioctl(Existing, FS_IOC_SETFLAGS, &Flags) == 0);
        if (!Immutable) {
            close(Existing);
            // The row's file name is relative, so changing the working folder is enough to make
            // the run aim at /sys.
            if (!QDir::setCurrent(QStringLiteral("/sys")) || QFile::exists(QLatin1String(Row.FileName))) {
                QSKIP("neither an immutable file nor /sys is available to refuse a file");
            }
        }
        MarkResults();
        const ModalBox Error = Click(Row);
        // Undone before the first check, since a failing QVERIFY leaves the function at once. An
        // immutable file could be neither overwritten by the run below nor removed with its
        // folder.
        if (Immutable) {
            Flags &= ~FS_IMMUTABLE_FL;
            ioctl(Existing, FS_IOC_SETFLAGS, &Flags);
            close(Existing);
        } else {
            QVERIFY(QDir::setCurrent(QString::fromStdString(Here->Path())));
        }
        QVERIFY(Error.Seen);
        QCOMPARE(Error.Text, QStringLiteral("Access denied"));
        // Even the distance result is absent, so the file has to be written before the first
        // statistic is computed.
        QCOMPARE(Text("dcorrTxt"), Untouched);
        QCOMPARE(Text("scorrTxt"), Untouched);
        QVERIFY(!Window->LastRun());

        ExpectFinished(Click(Row));
        QCOMPARE(Contents(Row.FileName).size(), 34000);
        ExpectResultsOfTheSample(Row, 1, 1);
    }

    void enterPressesTheFocusedRunButton_data() {
        QTest::addColumn<QString>("Button");
        QTest::addColumn<int>("Key");
        // Iterates by reference because ButtonOf compares addresses. Each row gives two data rows,
        // one for either Enter key, with the key in the tag to keep the tags distinct.
        for (const RunRow& Row : RunTable) {
            const char* Button = ButtonOf(Row);
            QTest::addRow("%s, Return", Button) << QString::fromLatin1(Button) << int(Qt::Key_Return);
            QTest::addRow("%s, keypad Enter", Button) << QString::fromLatin1(Button) << int(Qt::Key_Enter);
        }
    }

    void enterPressesTheFocusedRunButton() {
        QFETCH(QString, Button);
        QFETCH(int, Key);
        const RunRow& Row = RowOfButton(Button);
        auto* Pressed = Window->findChild<QPushButton*>(Button);
        Window->activateWindow();
        // A widget reports focus only while its window is active, so the checks of hasFocus need
        // this wait.
        QVERIFY(QTest::qWaitForWindowActive(Window.get()));
        Pressed->setFocus();
        QVERIFY(Pressed->hasFocus());
        // The run opens its box before the poller first looks.
        ModalBox Box;
        const QPointer<QTimer> Poller =
            OnNextModalBox(&Box, [](QMessageBox* Open) { Press(Open, QMessageBox::Ok); }, 0);
        QTest::keyClick(Pressed, Qt::Key(Key), Key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        // The pointer becomes null once the poller is deleted. Waiting for that keeps events going
        // and makes sure that nothing writes into Box after the test has returned.
        QTRY_VERIFY(Poller.isNull());
        ExpectFinished(Box);
        QCOMPARE(Window->LastRun()->Sample.N(), Row.N);
        QVERIFY(QFile::exists(QString::fromLatin1(Row.FileName)));
    }

    // A box that opened would mean a run; the poller closes it so that the
    // key press returns, and is gone before the next one.
    void enterInAFieldStartsNoRun() {
        Window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Window.get()));
        for (const ControlEntry& Entry : WindowControls) {
            // Result fields are tried as well as input fields; the other controls are passed over.
            if (Entry.Kind != ControlKind::Edit && Entry.Kind != ControlKind::ResultEdit) continue;
            QLineEdit* Edit = Field(Entry.Name);
            Edit->setFocus();
            QVERIFY(Edit->hasFocus());
            for (const auto& [Key, Modifier] : {std::pair(Qt::Key_Return, Qt::NoModifier),
                                                std::pair(Qt::Key_Enter, Qt::KeypadModifier)}) {
                ModalBox Box;
                const QPointer<QTimer> Poller =
                    OnNextModalBox(&Box, [](QMessageBox* Open) { Press(Open, QMessageBox::Ok); }, 0);
                QTest::keyClick(Edit, Key, Modifier);
                // Box is local to this pass of the loop, so the poller that refers to it must be
                // gone before the pass ends.
                QTRY_VERIFY(Poller.isNull());
                QVERIFY2(!Box.Seen, Entry.Name);
            }
        }
        // Two further signs that no run took place: no finished run is remembered, and the working
        // folder holds no file at all.
        QVERIFY(!Window->LastRun());
        QCOMPARE(QDir().entryList(QDir::Files), QStringList());
    }

    void fitThroughTheWindow_data() {
        QTest::addColumn<QString>("Button");
        QTest::newRow("real") << "LineButt";
        QTest::newRow("complex") << "CmplxLinButt";
    }

    // The fitted scales replace the typed ones and lie on the grid of the
    // search; the next run without the box takes them as typed.
    void fitThroughTheWindow() {
        QFETCH(QString, Button);
        const RunRow& Row = RowOfButton(Button);
        // Neither 7 nor 3 lies on the grid: log(7) · 16 is about 31.13 and log(3) · 16 about
        // 17.58. Typed scales left in place would therefore fail the grid check below.
        Field("XweightTxt")->setText(QStringLiteral("7"));
        Field("YweightTxt")->setText(QStringLiteral("3"));
        MaxSxyChk()->setChecked(true);
        MarkResults();
        ExpectFinished(Click(Row));

        const Real SX = Number("XweightTxt");
        const Real SY = Number("YweightTxt");
        QVERIFY2(OnTheGrid(SX) && OnTheGrid(SY), qPrintable(Text("XweightTxt") + " " + Text("YweightTxt")));
        // At least one scale must have moved away from 1. Snapping first makes the comparison
        // exact, since exp(0) is exactly 1.
        QVERIFY(GridScale(SX) != 1 || GridScale(SY) != 1);
        for (const char* Id : {"XweightTxt", "YweightTxt"}) QVERIFY2(ShowsItsStart(Field(Id)), Id);
        for (const char* Id : ResultFields(Row)) QVERIFY2(ShowsItsStart(Field(Id)), Id);
        const RunSample& S = Window->LastRun()->Sample;
        if (Row.Complex()) {
            // The shares belong to the fitted scales: they add up to the total shown.
            const Real Tot = Number("totsimtxt");
            const ComplexView X{S.XRe.View(), S.XIm.View()}, Y{S.YRe.View(), S.YIm.View()};
            // Recomputes at the exact grid scales, not at the rounded ones in the fields, so a
            // small tolerance takes the place of the comparison of texts.
            const CoherenceResult AtGrid = Check.SimCoh(X, Y, 2, GridScale(SX), GridScale(SY));
            QVERIFY(std::fabs(Number("resimtxt") + Number("imsimtxt") - Tot) < 1e-13L);
            QVERIFY(std::fabs(AtGrid.Tot - Tot) < 1e-13L);
            QVERIFY(std::fabs(AtGrid.Re - Number("resimtxt")) < 1e-13L);
        } else {
            const Real AtGrid = Check.SimCorr(S.X.View(), S.Y.View(), 2, GridScale(SX), GridScale(SY)).R;
            QVERIFY(std::fabs(AtGrid - Number("scorrTxt")) < 1e-13L);
        }

        MaxSxyChk()->setChecked(false);
        // Taken before the next click, to show that a run without the box leaves the scales alone.
        const QString FittedSX = Text("XweightTxt");
        const QString FittedSY = Text("YweightTxt");
        ExpectFinished(Click(Row));
        // SX and SY are passed as read from the fields, without snapping, because this run parses
        // the same texts. The results can then be compared digit for digit.
        ExpectResultsOfTheSample(Row, SX, SY);
        QCOMPARE(Text("XweightTxt"), FittedSX);
        QCOMPARE(Text("YweightTxt"), FittedSY);
    }
};

int main(int argc, char** argv) {
    // Has to come before the application object, whose constructor chooses the platform plugin. A
    // value already set in the environment is kept, so the tests can also be run on a real
    // display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ParvelinApplication Application(argc, argv);
    RunsTest Test;
    // qExec returns 0 when the tests pass and a nonzero value otherwise, which becomes the exit
    // status of the process.
    return QTest::qExec(&Test, argc, argv);
}

#include "runs_test.moc"
