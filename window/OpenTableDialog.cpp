/*
 * Gathers the choices for analysing one table file, runs the analysis as a background job and
 * shows each result in a window of its own. The reading panel announces its previews, which fill
 * in default columns and decide whether Run is available. Start() turns the fields into one set of
 * inputs, stores the user's habits and hands the inputs to the job. The job reports back through
 * its progress and end signals, and the delivery returned by the work opens the results window.
 * Run and Cancel swap their enabled states at the start and end of a job.
 */
#include "window/OpenTableDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "window/DependenceDialog.h"
#include "window/ErrorBox.h"
#include "window/FieldNumber.h"
#include "window/OnScreen.h"
#include "window/Remembered.h"
#include "window/TableJobWording.h"
#include "window/TableReadingPanel.h"
#include "window/TableResultsWindow.h"

namespace parvelin {
namespace {

// QProgressBar counts in integers, so the bar runs in thousandths: a fraction of 0.25 shows as
// 250.
constexpr int ProgressSteps = 1000;

// This helper and the two below give each widget an object name, by which findChild can reach it,
// and a parent that owns it.
QLineEdit* Field(const char* Name, const QString& Text, QWidget* Parent) {
    auto* Edit = new QLineEdit(Text, Parent);
    Edit->setObjectName(QString::fromLatin1(Name));
    return Edit;
}

QComboBox* Combo(const char* Name, const QStringList& Items, QWidget* Parent) {
    auto* Box = new QComboBox(Parent);
    Box->setObjectName(QString::fromLatin1(Name));
    Box->addItems(Items);
    return Box;
}

QCheckBox* Check(const char* Name, const char* Caption, bool Ticked, QWidget* Parent) {
    auto* Box = new QCheckBox(QString::fromLatin1(Caption), Parent);
    Box->setObjectName(QString::fromLatin1(Name));
    Box->setChecked(Ticked);
    return Box;
}

}  // namespace

OpenTableDialog::OpenTableDialog(const QString& Path, QWidget* Parent)
    : QDialog(Parent),
      File(Path),
      Panel(new TableReadingPanel(Path, this)),
      XEdit(Field("tableXEdit", QStringLiteral("1"), this)),
      YEdit(Field("tableYEdit", QStringLiteral("2"), this)),
      MissingCombo(Combo("tableMissingCombo",
                         {QStringLiteral("Stop at a missing value"), QStringLiteral("Leave out rows with a missing value")},
                         this)),
      DistanceChk(Check("tableDistanceChk", "Distance correlation", true, this)),
      SimilarityChk(Check("tableSimilarityChk", "Similarity correlation", true, this)),
      AlphaEdit(Field("tableAlphaEdit", QStringLiteral("2"), this)),
      SxEdit(Field("tableSxEdit", QStringLiteral("1"), this)),
      SyEdit(Field("tableSyEdit", QStringLiteral("1"), this)),
      FitChk(Check("tableFitChk", "Fit sx and sy", false, this)),
      PermutationsSpin(new QSpinBox(this)),
      Progress(new QProgressBar(this)),
      Status(new QLabel(this)),
      MatrixButton(new QPushButton(QStringLiteral("Dependence matrix..."), this)),
      RunButton(new QPushButton(QStringLiteral("Run"), this)),
      CancelButton(new QPushButton(QStringLiteral("Cancel"), this)),
      Job(this) {
    setObjectName(QStringLiteral("openTableDialog"));
    setWindowTitle(QStringLiteral("Open table — ") + QFileInfo(Path).fileName());
    PermutationsSpin->setObjectName(QStringLiteral("tablePermutationsSpin"));
    // The range has to be set before the stored count is loaded below, because a spin box starts
    // with a maximum of 99 and would cut larger values to it.
    PermutationsSpin->setRange(0, 1000000);
    Progress->setObjectName(QStringLiteral("tableProgress"));
    Progress->setRange(0, ProgressSteps);
    Progress->setValue(0);
    Status->setObjectName(QStringLiteral("tableStatus"));
    Status->setWordWrap(true);
    MatrixButton->setObjectName(QStringLiteral("tableMatrixButton"));
    MatrixButton->setToolTip(QStringLiteral("Every pair of this table's columns, or each against one response"));
    RunButton->setObjectName(QStringLiteral("tableRunButton"));
    CancelButton->setObjectName(QStringLiteral("tableCancelButton"));
    // Start() enables this button and Ended() disables it again, so it can be pressed only around
    // a run.
    CancelButton->setEnabled(false);

    const QSettings Settings = ProgramSettings();
    // The delimiter, header and decimal separator belong to a file and start
    // at "Automatic" for each; the rest are the user's habits.
    MissingCombo->setCurrentIndex(std::clamp(Settings.value(QStringLiteral("table/missing"), 0).toInt(), 0, 1));
    DistanceChk->setChecked(Settings.value(QStringLiteral("table/distance"), true).toBool());
    SimilarityChk->setChecked(Settings.value(QStringLiteral("table/similarity"), true).toBool());
    FitChk->setChecked(Settings.value(QStringLiteral("table/fit"), false).toBool());
    // The spin box holds a stored value to its range: 2000000 becomes 1000000, and a negative
    // count becomes 0, which means no test.
    PermutationsSpin->setValue(Settings.value(QStringLiteral("table/permutations"), 0).toInt());

    Panel->AddRow(QStringLiteral("Missing values:"), MissingCombo);

    auto* Form = new QFormLayout;
    Form->addRow(QStringLiteral("X columns (names, numbers, ranges):"), XEdit);
    Form->addRow(QStringLiteral("Y columns:"), YEdit);
    Form->addRow(DistanceChk);
    Form->addRow(SimilarityChk);
    Form->addRow(QStringLiteral("Alpha:"), AlphaEdit);
    Form->addRow(QStringLiteral("sx:"), SxEdit);
    Form->addRow(QStringLiteral("sy:"), SyEdit);
    Form->addRow(FitChk);
    Form->addRow(QStringLiteral("Permutations (0: no test):"), PermutationsSpin);
    auto* Buttons = new QHBoxLayout;
    Buttons->addWidget(Progress, 1);
    Buttons->addWidget(MatrixButton);
    Buttons->addWidget(RunButton);
    Buttons->addWidget(CancelButton);
    auto* Layout = new QVBoxLayout(this);
    // The panel has the column's only stretch factor, so it takes the spare height when the dialog
    // is enlarged.
    Layout->addWidget(Panel, 1);
    Layout->addLayout(Form);
    Layout->addWidget(new QLabel(QStringLiteral("Complex coordinates (a real and an imaginary column each) are "
                                                "analysed by the command-line tool, parvelin-cli."),
                                 this));
    Layout->addWidget(Status);
    Layout->addLayout(Buttons);
    connect(RunButton, &QPushButton::clicked, this, &OpenTableDialog::Start);
    connect(MatrixButton, &QPushButton::clicked, this, [this] {
        // The owner is the window behind this dialog, or the dialog itself when it has no parent;
        // ShowResults() chooses the same way.
        QWidget* Owner = parentWidget() ? parentWidget()->window() : static_cast<QWidget*>(this);
        Matrix = DependenceDialog::OpenFile(File, Owner, *Panel);
    });
    connect(CancelButton, &QPushButton::clicked, this, &OpenTableDialog::Cancel);
    connect(Panel, &TableReadingPanel::Previewed, this, &OpenTableDialog::Preview);
    // textEdited fires for the user's typing but not for setText, so the defaults written by
    // Preview() do not count as a choice.
    for (QLineEdit* Edit : {XEdit, YEdit})
        connect(Edit, &QLineEdit::textEdited, this, [this] { ColumnsTyped = true; });
    connect(&Job, &BackgroundJob::Progressed, this, [this](const ShownProgress& Now, qint64 Left) {
        // A negative fraction leaves the bar where it stands, and only the status line changes.
        if (Now.Fraction >= 0) Progress->setValue(static_cast<int>(Now.Fraction * ProgressSteps));
        Status->setText(ProgressLine(Now, Left));
    });
    connect(&Job, &BackgroundJob::Ended, this, &OpenTableDialog::Ended);
    // Prefers a height of 760 but stays 80 below the available height: a screen with 720 available
    // gives 640.
    resize(660, std::min(760, screen()->availableGeometry().height() - 80));
    // Comes after the connection to Previewed, so that a preview set off by the marks would still
    // reach Preview().
    Panel->SetMissingMarks(Settings.value(QStringLiteral("table/missingMarks")).toString());
}

OpenTableDialog::~OpenTableDialog() = default;

void OpenTableDialog::AskAndOpen(QWidget* Parent) {
    const QString Path = AskForTable(Parent, QStringLiteral("Open table"));
    // An empty path opens no dialog.
    if (!Path.isEmpty()) OpenFile(Path, Parent);
}

OpenTableDialog* OpenTableDialog::OpenFile(const QString& Path, QWidget* Parent) {
    auto* Dialog = new OpenTableDialog(Path, Parent);
    // The dialog deletes itself on closing, so the returned pointer is good only while it is open.
    Dialog->setAttribute(Qt::WA_DeleteOnClose);
    Dialog->show();
    return Dialog;
}

OpenTableDialog* OpenTableDialog::OpenArgument(const QStringList& Arguments, QWidget* Parent) {
    // The first argument is by convention the program itself, so the file is the second; later
    // ones are ignored, and without a file the result is null.
    return Arguments.size() > 1 ? OpenFile(Arguments.at(1), Parent) : nullptr;
}

// The table's default columns follow its reading until the user chooses.
void OpenTableDialog::Preview() {
    const TableSketch& Sketch = Panel->Sketch();
    // Typing in either field stops the defaults for both, so a later preview never replaces half
    // of the user's pair.
    if (Sketch.Fault.empty() && !ColumnsTyped) {
        const auto [X, Y] = DefaultColumns(Sketch);
        XEdit->setText(QString::number(X));
        YEdit->setText(QString::number(Y));
    }
    // A preview can arrive during a run, so the job is checked too; otherwise Run would become
    // available again too early.
    RunButton->setEnabled(Sketch.Fault.empty() && !Job.Running());
}

// The inputs of the fields; an error names a field that holds no number.
TableJobInputs OpenTableDialog::Inputs() const {
    TableJobInputs In;
    In.Path = File.toStdString();
    In.XColumns = XEdit->text().toStdString();
    In.YColumns = YEdit->text().toStdString();
    // Index 1 is the choice to leave out rows; the other one stops at a missing value.
    In.Reading = Panel->Reading(MissingCombo->currentIndex() == 1 ? MissingRule::Omit : MissingRule::Error);
    In.Analysis.Distance = DistanceChk->isChecked();
    // Fitting sx and sy turns the similarity on as well, even when its own box is unticked.
    In.Analysis.Similarity = SimilarityChk->isChecked() || FitChk->isChecked();
    In.Analysis.Fit = FitChk->isChecked();
    In.Analysis.Permutations = PermutationsSpin->value();
    // These three are read whichever measures are ticked, so a bad Alpha stops the run even
    // without the distance correlation. The first bad field throws, and Start() shows its message.
    In.Analysis.Alpha = FieldNumber(AlphaEdit, "Alpha");
    In.Analysis.SX = FieldNumber(SxEdit, "sx");
    In.Analysis.SY = FieldNumber(SyEdit, "sy");
    return In;
}

void OpenTableDialog::Start() {
    if (Job.Running()) return;
    TableJobInputs Asked;
    try {
        // Runs before anything is changed, so a bad field leaves the stored settings, the bar and
        // the buttons as they were.
        Asked = Inputs();
    } catch (const std::exception& Error) {
        ShowPlainError(this, QString::fromUtf8(Error.what()));
        return;
    }
    Remember();
    Progress->setValue(0);
    Status->setText(QStringLiteral("Running..."));
    RunButton->setEnabled(false);
    CancelButton->setEnabled(true);
    // The analysis in one call, so that the job layer below the front ends
    // takes it over whole.
    Job.Start([this, Asked](const std::atomic<bool>& Stop, const BackgroundJob::Tell& Tell) -> BackgroundJob::Delivery {
        // The work uses its own copy of the inputs and touches no widget, so editing the fields
        // during a run does not affect it. The shared pointer lets the delivery carry the result
        // without copying it.
        const auto Result = std::make_shared<TableJobResult>(
            RunTableJob(Asked, Stop, [&Tell](const TableJobProgress& Now) { Tell(TableJobShown(Now)); }));
        return [this, Asked, Result] { ShowResults(Asked, *Result); };
    });
}

void OpenTableDialog::Cancel() {
    // This only requests the stop; the buttons stay as they are until Ended() resets them.
    Job.Cancel();
    Status->setText(QStringLiteral("Cancelling..."));
}

void OpenTableDialog::ShowResults(const TableJobInputs& Asked, const TableJobResult& Result) {
    // A window of its own for each run, so that runs can be compared side
    // by side; it outlives this dialog and closes with the main window.
    QWidget* Owner = parentWidget() ? parentWidget()->window() : static_cast<QWidget*>(this);
    // Shown refers to the newest window only, while those of earlier runs stay open under the same
    // owner.
    Shown = new TableResultsWindow(Asked, Result, Owner);
    Shown->setAttribute(Qt::WA_DeleteOnClose);
    Shown->show();
    // Has to follow show(), because the frame's borders are not part of the geometry before the
    // window is on screen.
    KeepOnScreen(*Shown);
    Shown->raise();
}

void OpenTableDialog::Ended(std::exception_ptr Failure) {
    // The preview may have changed while the job ran, so the table's fault is looked up again.
    RunButton->setEnabled(Panel->Sketch().Fault.empty());
    CancelButton->setEnabled(false);
    // A null Failure means the job succeeded and fills the bar; anything else empties it.
    Progress->setValue(Failure ? 0 : ProgressSteps);
    Status->setText(EndedJobStatus(this, Failure));
    // Emitted last, so that listeners find the buttons, bar and status already settled.
    emit Finished();
}

// The keys must match those the constructor reads. Columns, Alpha, sx and sy are not stored and
// start from their defaults in each new dialog.
void OpenTableDialog::Remember() const {
    QSettings Settings = ProgramSettings();
    Settings.setValue(QStringLiteral("table/missingMarks"), Panel->MissingMarks());
    Settings.setValue(QStringLiteral("table/missing"), MissingCombo->currentIndex());
    Settings.setValue(QStringLiteral("table/distance"), DistanceChk->isChecked());
    Settings.setValue(QStringLiteral("table/similarity"), SimilarityChk->isChecked());
    Settings.setValue(QStringLiteral("table/fit"), FitChk->isChecked());
    Settings.setValue(QStringLiteral("table/permutations"), PermutationsSpin->value());
}

}  // namespace parvelin
