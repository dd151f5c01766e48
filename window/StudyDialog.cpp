/*
 * Lets the user set up a power study, runs it in the background and shows its results as a table
 * and a plot. Start turns the fields into a StudyRequest, remembers the choices and hands a copy
 * to the job; progress comes back as signals. A finished study reaches Completed, which stores it
 * in Last and fills the views, and must do so before Ended, which reads Last to report success.
 * Copy takes the text of the table, while the CSV is written from Last. SetRunning keeps the
 * buttons and inputs in step with these phases.
 */
#include "window/StudyDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

#include "core/Cancelled.h"
#include "run/JobControl.h"
#include "run/NoiseLevels.h"
#include "run/NumberText.h"
#include "run/PermutationTests.h"
#include "run/PowerCurves.h"
#include "run/StudyRows.h"
#include "window/ErrorBox.h"
#include "window/OnScreen.h"
#include "window/PowerWindow.h"
#include "window/Remembered.h"
#include "window/TableJobWording.h"
#include "permutation/PermutationRun.h"

namespace parvelin {
namespace {

// The range is set before the value: a new spin box ends at 99, so a value of 100 set first would
// be cut to 99. A remembered value outside the range is moved to its nearest end.
QSpinBox* Spin(const char* Name, int Low, int High, int Value, QWidget* Parent) {
    auto* Box = new QSpinBox(Parent);
    Box->setObjectName(QString::fromLatin1(Name));
    Box->setRange(Low, High);
    Box->setValue(Value);
    return Box;
}

// A text that is no number, or noise levels that give none, stop the start
// with this message.
class BadStudyInput : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The measures of the choices of the measures' box, in its order.
const std::vector<StudyMeasure> MeasureChoices[] = {
    {StudyMeasure::Distance, StudyMeasure::Similarity}, {StudyMeasure::Distance}, {StudyMeasure::Similarity}};

// The study's progress as the share of its repetitions done.
ShownProgress StudyShown(const JobProgress& Now) {
    // A total of 0 gives -1, an unknown share, and avoids the division; 25 of 100 gives 0.25.
    return {Now.Total > 0 ? static_cast<double>(Now.Done) / static_cast<double>(Now.Total) : -1,
            QStringLiteral("repetition %1 of %2").arg(Now.Done).arg(Now.Total)};
}

// The columns the table gives each measure.
const char* const MeasureColumns[] = {"power", "95 % low", "95 % high", "mean", "sd"};

}  // namespace

StudyDialog::StudyDialog(std::function<RunInputs()> Fields) : Fields(std::move(Fields)), Job(this) {
    setObjectName(QStringLiteral("StudyDialog"));
    // The program ends with its main window, whether this one is open or not.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("Study"));
    const QSettings Settings = ProgramSettings();
    Shape = new QComboBox(this);
    Shape->setObjectName(QStringLiteral("studyShape"));
    // The entries follow RunTable, so an index in this box is also an index into that table, both
    // for the sample size and for the request's Shape.
    for (const RunRow& Row : RunTable) Shape->addItem(QString::fromLatin1(Row.Caption));
    Noise = new QLineEdit(Settings.value(QStringLiteral("study/noise"), QStringLiteral("0:1:0.25")).toString(), this);
    Noise->setObjectName(QStringLiteral("studyNoise"));
    Noise->setToolTip(QStringLiteral("A list such as 0,0.25,0.5 or a range FROM:TO:STEP, with \".\" as the decimal "
                                     "point"));
    Repetitions = Spin("studyRepetitions", 1, MaxRepetitions, Settings.value(QStringLiteral("study/repetitions"), 100).toInt(), this);
    Permutations = Spin("studyPermutations", 1, static_cast<int>(MaxPermutations),
                        Settings.value(QStringLiteral("study/permutations"), 99).toInt(), this);
    SampleSize = Spin("studySampleSize", MinStudyN, MaxN, RunTable[0].N, this);
    Significance = new QLineEdit(
        Settings.value(QStringLiteral("study/significance"), QString::fromStdString(RealToStr(0.05L, QLocale::system().decimalPoint().toStdString())))
            .toString(),
        this);
    Significance->setObjectName(QStringLiteral("studySignificance"));
    Seed = new QLineEdit(this);
    Seed->setObjectName(QStringLiteral("studySeed"));
    Seed->setPlaceholderText(QStringLiteral("from the clock"));
    Seed->setToolTip(QStringLiteral("A whole number from 0 to 4294967295; the seed of a finished study repeats it"));
    Measures = new QComboBox(this);
    Measures->setObjectName(QStringLiteral("studyMeasures"));
    Measures->addItems({QStringLiteral("Distance and similarity"), QStringLiteral("Distance correlation"),
                        QStringLiteral("Similarity correlation")});
    // The index picks from MeasureChoices, so a stored value outside 0 to 2 is brought back into
    // range.
    Measures->setCurrentIndex(std::clamp(Settings.value(QStringLiteral("study/measures"), 0).toInt(), 0, 2));
    Fit = new QCheckBox(QStringLiteral("Fit sx and sy in every repetition and permutation"), this);
    Fit->setObjectName(QStringLiteral("studyFit"));
    Fit->setChecked(Settings.value(QStringLiteral("study/fit"), false).toBool());
    connect(Shape, &QComboBox::currentIndexChanged, this,
            [this](int Index) { SampleSize->setValue(RunTable[Index].N); });
    Shape->setCurrentIndex(std::clamp(Settings.value(QStringLiteral("study/shape"), 0).toInt(), 0, Shape->count() - 1));
    // This comes after the shape is set, because a change of shape overwrites the sample size; a
    // remembered n then wins over the shape's. With none stored, the shape's n stays.
    SampleSize->setValue(Settings.value(QStringLiteral("study/n"), SampleSize->value()).toInt());

    auto* Form = new QFormLayout;
    Form->addRow(QStringLiteral("Shape"), Shape);
    Form->addRow(QStringLiteral("Noise levels"), Noise);
    Form->addRow(QStringLiteral("Repetitions"), Repetitions);
    Form->addRow(QStringLiteral("Permutations"), Permutations);
    Form->addRow(QStringLiteral("n"), SampleSize);
    Form->addRow(QStringLiteral("Significance"), Significance);
    Form->addRow(QStringLiteral("Seed"), Seed);
    Form->addRow(QStringLiteral("Measures"), Measures);
    Form->addRow(Fit);

    Progress = new QProgressBar(this);
    Progress->setObjectName(QStringLiteral("studyProgress"));
    Progress->setValue(0);
    Status = new QLabel(this);
    Status->setObjectName(QStringLiteral("studyStatus"));
    Status->setWordWrap(true);
    Status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Results = new QTableWidget(this);
    Results->setObjectName(QStringLiteral("studyResults"));
    Results->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Results->verticalHeader()->hide();
    Results->setMinimumHeight(140);

    auto* Buttons = new QDialogButtonBox(this);
    StartButton = Buttons->addButton(QStringLiteral("Start"), QDialogButtonBox::ActionRole);
    StartButton->setObjectName(QStringLiteral("studyStart"));
    // ActionRole keeps this button from closing the dialog: with a reject role it would make the
    // box emit rejected, which is connected to reject() below.
    CancelButton = Buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::ActionRole);
    CancelButton->setObjectName(QStringLiteral("studyCancel"));
    CancelButton->setEnabled(false);
    CopyButton = Buttons->addButton(QStringLiteral("Copy"), QDialogButtonBox::ActionRole);
    CopyButton->setObjectName(QStringLiteral("studyCopy"));
    CopyButton->setEnabled(false);
    SaveButton = Buttons->addButton(QStringLiteral("Save CSV..."), QDialogButtonBox::ActionRole);
    SaveButton->setObjectName(QStringLiteral("studySaveCsv"));
    SaveButton->setEnabled(false);
    QPushButton* CloseButton = Buttons->addButton(QDialogButtonBox::Close);
    CloseButton->setObjectName(QStringLiteral("studyClose"));
    connect(StartButton, &QPushButton::clicked, this, &StudyDialog::Start);
    connect(CancelButton, &QPushButton::clicked, &Job, &BackgroundJob::Cancel);
    connect(CopyButton, &QPushButton::clicked, this,
            [this] { QGuiApplication::clipboard()->setText(TableText()); });
    connect(SaveButton, &QPushButton::clicked, this, &StudyDialog::AskAndSaveRows);
    connect(Buttons, &QDialogButtonBox::rejected, this, &StudyDialog::reject);

    auto* Layout = new QVBoxLayout(this);
    Layout->addLayout(Form);
    Layout->addWidget(Progress);
    Layout->addWidget(Status);
    Layout->addWidget(Results, 1);
    Layout->addWidget(Buttons);

    connect(&Job, &BackgroundJob::Progressed, this, [this](const ShownProgress& Now, qint64 Left) {
        // A negative fraction leaves the bar where it is. The maximum is the study's repetitions
        // over all levels, so 0.25 of 500 sets 125.
        if (Now.Fraction >= 0) Progress->setValue(static_cast<int>(Now.Fraction * Progress->maximum()));
        Status->setText(ProgressLine(Now, Left) + QStringLiteral(", seed %1.").arg(SeedInWork));
    });
    connect(&Job, &BackgroundJob::Ended, this, &StudyDialog::Ended);
}

StudyDialog::~StudyDialog() = default;

// Close, Escape and the window's own close button all arrive here, so hiding the dialog also asks
// a running study to stop.
void StudyDialog::reject() {
    Job.Cancel();
    QDialog::reject();
}

// Reads and checks the inputs in turn; the first bad one throws BadStudyInput with a message that
// Start shows in the status line. The main window's fields are fetched at each call, so a study
// takes their values of that moment.
StudyRequest StudyDialog::Request() const {
    StudyRequest R;
    R.Shape = Shape->currentIndex();
    R.N = SampleSize->value();
    try {
        R.Noise = ParseNoiseLevels(Noise->text().toStdString());
    } catch (const BadNoiseLevels& Error) {
        throw BadStudyInput(std::string("Noise levels: ") + Error.what());
    }
    R.Repetitions = Repetitions->value();
    R.Permutations = Permutations->value();
    R.Fit = Fit->isChecked();
    R.Measures = MeasureChoices[Measures->currentIndex()];
    // The exponent and the scales are the main window's, read as it reads
    // them; the significance is read so too.
    const RunInputs Inputs = Fields();
    for (const auto& [What, Value] : {std::pair<Quantity, Real*>{Quantity::Alpha, &R.Alpha},
                                      {Quantity::SX, &R.SX}, {Quantity::SY, &R.SY}}) {
        // A fit finds the scales itself, so unreadable text in the sx or sy field does not stop
        // such a study; alpha is needed either way.
        if (R.Fit && What != Quantity::Alpha) continue;
        try {
            *Value = StrToReal(Inputs.Text(What), Inputs.DecimalSeparator, Inputs.ThousandSeparator);
        } catch (const InvalidFloat& Error) {
            throw BadStudyInput(std::string(QuantityName(What)) + ": " + Error.what());
        }
    }
    try {
        R.Significance = StrToReal(Significance->text().toStdString(), Inputs.DecimalSeparator, Inputs.ThousandSeparator);
    } catch (const InvalidFloat& Error) {
        throw BadStudyInput(std::string("Significance: ") + Error.what());
    }
    // Both ends are excluded, and the negated form also refuses NaN, for which a test of <= 0 or
    // >= 1 would be false.
    if (!(R.Significance > 0 && R.Significance < 1))
        throw BadStudyInput("Significance: a level between 0 and 1 is needed, such as 0.05");
    const QString SeedText = Seed->text().trimmed();
    if (SeedText.isEmpty()) {
        // The seed is drawn now and put in the request, so a study seeded from the clock can be
        // shown with its seed and repeated.
        R.Seed = ClockSeed();
    } else {
        bool Read = false;
        // Read in 64 bits so that a number too large for the seed is noticed: 4294967296 is
        // refused here instead of becoming 0 in the cast to 32 bits below.
        const qulonglong Typed = SeedText.toULongLong(&Read);
        if (!Read || Typed > std::numeric_limits<std::uint32_t>::max())
            throw BadStudyInput("Seed: \"" + SeedText.toStdString() +
                                "\" is no whole number from 0 to 4294967295; leave it empty for one from the clock");
        R.Seed = static_cast<std::uint32_t>(Typed);
    }
    try {
        CheckStudyRequest(R);
    } catch (const std::invalid_argument& Error) {
        throw BadStudyInput(Error.what());
    }
    return R;
}

void StudyDialog::Start() {
    if (Job.Running()) return;
    StudyRequest R;
    // Reset before the fields are read, so that a refused start does not leave the full bar of the
    // last study.
    Progress->setValue(0);
    try {
        // The request is complete before the job begins, so the background work reads no widget.
        R = Request();
    } catch (const BadStudyInput& Error) {
        Status->setText(QString::fromStdString(Error.what()));
        return;
    }
    // Only choices that gave a valid request are remembered.
    Remember();
    // One step for each repetition at each level: 5 noise levels with 100 repetitions make 500.
    Progress->setRange(0, static_cast<int>(R.Noise.size()) * R.Repetitions);
    Progress->setValue(0);
    SeedInWork = R.Seed;
    Status->setText(QStringLiteral("Running, seed %1.").arg(R.Seed));
    // The study's worker pool is made when it starts and goes with it.
    Job.Start([this, R](const std::atomic<bool>& Stop, const BackgroundJob::Tell& Tell) -> BackgroundJob::Delivery {
        WorkerPool Pool;
        const JobControl Control(&Stop, [&Tell](const JobProgress& Now) { Tell(StudyShown(Now)); });
        auto Record = std::make_shared<StudyRecord>(RunStudy(R, Pool, Control));
        // Completed works on widgets, which belong to the GUI thread, so the work returns the call
        // instead of making it.
        return [this, Record] { Completed(Record); };
    });
    SetRunning(true);
}

void StudyDialog::Completed(std::shared_ptr<StudyRecord> Record) {
    // Last is replaced only by a finished study: after a cancelled or failed one, the table, Copy
    // and Save CSV still give the one before.
    Last = std::make_unique<StudyRecord>(std::move(*Record));
    FillTable(*Last);
    if (!PowerView) PowerView = std::make_unique<PowerWindow>();
    PowerView->Show(PowerCurvesOf(*Last));
}

void StudyDialog::Ended(std::exception_ptr Failure) {
    SetRunning(false);
    if (!Failure) {
        Progress->setValue(Progress->maximum());
        Status->setText(QStringLiteral("Finished: N = %1, seed %2.").arg(Last->N).arg(Last->Request.Seed));
        return;
    }
    try {
        // Rethrown so that the type tells a cancelled study, which is no error, from a failure
        // whose message is shown.
        std::rethrow_exception(Failure);
    } catch (const Cancelled&) {
        Status->setText(QStringLiteral("Cancelled."));
    } catch (...) {
        Status->setText(ErrorMessage(Failure));
    }
}

// Called with true by Start and with false by Ended. The inputs are locked for the run so that
// they keep showing the study at work; Close stays usable.
void StudyDialog::SetRunning(bool Running) {
    for (QWidget* Input : std::initializer_list<QWidget*>{Shape, Noise, Repetitions, Permutations, SampleSize,
                                                          Significance, Seed, Measures, Fit, StartButton})
        Input->setEnabled(!Running);
    CancelButton->setEnabled(Running);
    // Both need a finished study. Completed sets Last before Ended calls this, so the first
    // success already enables them.
    CopyButton->setEnabled(!Running && Last);
    SaveButton->setEnabled(!Running && Last);
    emit RunningChanged(Running);
}

// One row a noise level: the noise, then each measure's power, interval,
// mean and standard deviation, in the main window's notation.
void StudyDialog::FillTable(const StudyRecord& Record) {
    const std::string Separator = QLocale::system().decimalPoint().toStdString();
    const auto Shown = [&Separator](Real Value) { return QString::fromStdString(RealToStr(Value, Separator)); };
    QStringList Headers{QStringLiteral("noise")};
    // Two measures give 1 + 2 * 5 = 11 columns, one gives 6. The names must come in the order of
    // each level's Measures, and the cells below in that of MeasureColumns.
    for (const std::string& Name : Record.MeasureNames)
        for (const char* Column : MeasureColumns)
            Headers << QString::fromStdString(Name) + QLatin1Char(' ') + QString::fromUtf8(Column);
    Results->clear();
    Results->setColumnCount(static_cast<int>(Headers.size()));
    Results->setHorizontalHeaderLabels(Headers);
    Results->setRowCount(static_cast<int>(Record.Levels.size()));
    for (int L = 0; L < Results->rowCount(); ++L) {
        const LevelSummary& Level = Record.Levels[static_cast<std::size_t>(L)];
        QStringList Cells{Shown(Level.Noise)};
        // A missing standard deviation becomes an empty cell, not a skipped one, so that the
        // columns stay aligned and TableText finds an item everywhere.
        for (const MeasureSummary& M : Level.Measures)
            Cells << Shown(M.Power) << Shown(M.Interval.Low) << Shown(M.Interval.High) << Shown(M.Mean)
                  << (M.Sd ? Shown(*M.Sd) : QString());
        for (int C = 0; C < Cells.size(); ++C) Results->setItem(L, C, new QTableWidgetItem(Cells[C]));
    }
    Results->resizeColumnsToContents();
    // Wide enough to show the whole table, where the screen has the room.
    int Needed = 2 * Results->frameWidth() + Results->verticalScrollBar()->sizeHint().width() +
                 layout()->contentsMargins().left() + layout()->contentsMargins().right();
    for (int C = 0; C < Results->columnCount(); ++C) Needed += Results->columnWidth(C);
    const int Room = screen()->availableGeometry().width() - 40;
    if (width() >= Needed) return;
    // The window only grows here. With 1400 needed on a screen 1366 wide, Room is 1326 and the
    // table scrolls for the rest.
    resize(std::min(Needed, Room), height());
    KeepOnScreen(*this);
}

// Takes the cells as shown, tab-separated with one line a row, so that they paste into a
// spreadsheet. Each cell must hold an item, since item() returns null for one never set.
QString StudyDialog::TableText() const {
    QString Text;
    QStringList Line;
    for (int C = 0; C < Results->columnCount(); ++C) Line << Results->horizontalHeaderItem(C)->text();
    Text += Line.join(QLatin1Char('\t')) + QLatin1Char('\n');
    for (int R = 0; R < Results->rowCount(); ++R) {
        Line.clear();
        for (int C = 0; C < Results->columnCount(); ++C) Line << Results->item(R, C)->text();
        Text += Line.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return Text;
}

void StudyDialog::SaveRows(const QString& File) {
    if (!Last) return;
    const std::string Text = StudyCsvHeader() + StudyCsvRows(Last->Request, Last->Rows);
    QFile Out(File);
    // Writing is buffered, so a full disk may show only at the flush; without it that failure
    // would go unreported. A short write counts as a failure too.
    if (!Out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        Out.write(Text.data(), static_cast<qint64>(Text.size())) != static_cast<qint64>(Text.size()) ||
        !Out.flush())
        ShowPlainError(this, QStringLiteral("Cannot write %1: %2").arg(File, Out.errorString()));
}

void StudyDialog::AskAndSaveRows() {
    const QString File = QFileDialog::getSaveFileName(this, QStringLiteral("Save the study's rows"),
                                                      LastFolder(QStringLiteral("studies")),
                                                      QStringLiteral("CSV file (*.csv)"));
    if (File.isEmpty()) return;
    RememberFolder(QStringLiteral("studies"), File);
    SaveRows(File);
}

// The keys must stay the same as those the constructor reads. The seed is left out, so each new
// dialog starts with a seed from the clock.
void StudyDialog::Remember() const {
    QSettings Settings = ProgramSettings();
    Settings.setValue(QStringLiteral("study/shape"), Shape->currentIndex());
    Settings.setValue(QStringLiteral("study/noise"), Noise->text());
    Settings.setValue(QStringLiteral("study/repetitions"), Repetitions->value());
    Settings.setValue(QStringLiteral("study/permutations"), Permutations->value());
    Settings.setValue(QStringLiteral("study/n"), SampleSize->value());
    Settings.setValue(QStringLiteral("study/significance"), Significance->text());
    Settings.setValue(QStringLiteral("study/measures"), Measures->currentIndex());
    Settings.setValue(QStringLiteral("study/fit"), Fit->isChecked());
}

}  // namespace parvelin
