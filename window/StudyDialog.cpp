#include "window/StudyDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "run/NoiseLevels.h"
#include "run/NumberText.h"
#include "run/PermutationTests.h"
#include "run/PowerCurves.h"
#include "window/PowerWindow.h"
#include "permutation/PermutationRun.h"

namespace parvelin {
namespace {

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

}  // namespace

StudyDialog::StudyDialog(std::function<RunInputs()> Fields) : Fields(std::move(Fields)) {
    setObjectName(QStringLiteral("StudyDialog"));
    // The program ends with its main window, whether this one is open or not.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("Study"));
    Shape = new QComboBox(this);
    Shape->setObjectName(QStringLiteral("studyShape"));
    for (const RunRow& Row : RunTable) Shape->addItem(QString::fromLatin1(Row.Caption));
    Noise = new QLineEdit(QStringLiteral("0:1:0.25"), this);
    Noise->setObjectName(QStringLiteral("studyNoise"));
    Noise->setToolTip(QStringLiteral("A list such as 0,0.25,0.5 or a range FROM:TO:STEP, with \".\" as the decimal "
                                     "point"));
    Repetitions = Spin("studyRepetitions", 1, MaxRepetitions, 100, this);
    Permutations = Spin("studyPermutations", 1, static_cast<int>(MaxPermutations), 99, this);
    SampleSize = Spin("studySampleSize", MinStudyN, MaxN, RunTable[0].N, this);
    Fit = new QCheckBox(QStringLiteral("Fit sx and sy in every repetition and permutation"), this);
    Fit->setObjectName(QStringLiteral("studyFit"));
    connect(Shape, &QComboBox::currentIndexChanged, this,
            [this](int Index) { SampleSize->setValue(RunTable[Index].N); });

    auto* Form = new QFormLayout;
    Form->addRow(QStringLiteral("Shape"), Shape);
    Form->addRow(QStringLiteral("Noise levels"), Noise);
    Form->addRow(QStringLiteral("Repetitions"), Repetitions);
    Form->addRow(QStringLiteral("Permutations"), Permutations);
    Form->addRow(QStringLiteral("n"), SampleSize);
    Form->addRow(Fit);

    Progress = new QProgressBar(this);
    Progress->setObjectName(QStringLiteral("studyProgress"));
    Progress->setValue(0);
    Status = new QLabel(this);
    Status->setObjectName(QStringLiteral("studyStatus"));
    Status->setWordWrap(true);

    auto* Buttons = new QDialogButtonBox(this);
    StartButton = Buttons->addButton(QStringLiteral("Start"), QDialogButtonBox::ActionRole);
    StartButton->setObjectName(QStringLiteral("studyStart"));
    CancelButton = Buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::ActionRole);
    CancelButton->setObjectName(QStringLiteral("studyCancel"));
    CancelButton->setEnabled(false);
    QPushButton* CloseButton = Buttons->addButton(QDialogButtonBox::Close);
    CloseButton->setObjectName(QStringLiteral("studyClose"));
    connect(StartButton, &QPushButton::clicked, this, &StudyDialog::Start);
    connect(CancelButton, &QPushButton::clicked, &Runner, &StudyRunner::Cancel);
    connect(Buttons, &QDialogButtonBox::rejected, this, &StudyDialog::reject);

    auto* Layout = new QVBoxLayout(this);
    Layout->addLayout(Form);
    Layout->addWidget(Progress);
    Layout->addWidget(Status);
    Layout->addWidget(Buttons);

    connect(&Runner, &StudyRunner::Progressed, this, &StudyDialog::ShowProgress);
    connect(&Runner, &StudyRunner::Completed, this, &StudyDialog::Completed);
    connect(&Runner, &StudyRunner::Stopped, this, [this] { Ended(QStringLiteral("Cancelled.")); });
    connect(&Runner, &StudyRunner::Failed, this, &StudyDialog::Ended);
}

StudyDialog::~StudyDialog() = default;

void StudyDialog::reject() {
    Runner.Cancel();
    QDialog::reject();
}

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
    // The exponent and the scales are the main window's, read as it reads them.
    const RunInputs Inputs = Fields();
    for (const auto& [What, Value] : {std::pair<Quantity, Real*>{Quantity::Alpha, &R.Alpha},
                                      {Quantity::SX, &R.SX}, {Quantity::SY, &R.SY}}) {
        if (R.Fit && What != Quantity::Alpha) continue;
        try {
            *Value = StrToReal(Inputs.Text(What), Inputs.DecimalSeparator, Inputs.ThousandSeparator);
        } catch (const InvalidFloat& Error) {
            throw BadStudyInput(std::string(QuantityName(What)) + ": " + Error.what());
        }
    }
    R.Seed = ClockSeed();
    return R;
}

void StudyDialog::Start() {
    StudyRequest R;
    try {
        R = Request();
    } catch (const BadStudyInput& Error) {
        Status->setText(QString::fromStdString(Error.what()));
        return;
    }
    Progress->setRange(0, static_cast<int>(R.Noise.size()) * R.Repetitions);
    Progress->setValue(0);
    Status->setText(QStringLiteral("Running, seed %1.").arg(R.Seed));
    Runner.Start(R);
    SetRunning(true);
}

void StudyDialog::ShowProgress(qint64 Done, qint64 Total) {
    Progress->setMaximum(static_cast<int>(Total));
    Progress->setValue(static_cast<int>(Done));
}

void StudyDialog::Completed() {
    const StudyRecord& Record = Runner.Record();
    Ended(QStringLiteral("Finished: N = %1, seed %2.").arg(Record.N).arg(Record.Request.Seed));
    if (!PowerView) PowerView = std::make_unique<PowerWindow>();
    PowerView->Show(PowerCurvesOf(Record));
}

void StudyDialog::Ended(const QString& Message) {
    Status->setText(Message);
    SetRunning(false);
}

void StudyDialog::SetRunning(bool Running) {
    for (QWidget* Input : std::initializer_list<QWidget*>{Shape, Noise, Repetitions, Permutations, SampleSize, Fit,
                                                          StartButton})
        Input->setEnabled(!Running);
    CancelButton->setEnabled(Running);
    emit RunningChanged(Running);
}

}  // namespace parvelin
