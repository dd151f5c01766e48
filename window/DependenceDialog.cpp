/*
 * Turns the dialog's controls into one DependenceJobInputs, computes it on a BackgroundJob and
 * opens a DependenceWindow with the result. Start reads and checks the controls on the window's
 * thread, so a wrong entry is shown before any work begins, and the pool thread then gets its own
 * copy. Progress returns through the job's Progressed signal and the result through the delivery,
 * after which Ended sets the buttons for the next run. Combo boxes are read by index, so the order
 * of their items, the tables here and the remembered settings must agree.
 */
#include "window/DependenceDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>
#include <memory>

#include "window/DependenceWindow.h"
#include "window/ErrorBox.h"
#include "window/FieldNumber.h"
#include "window/OnScreen.h"
#include "window/Remembered.h"
#include "window/TableJobWording.h"
#include "window/TableReadingPanel.h"

namespace parvelin {
namespace {

// QProgressBar counts in whole numbers, so a fraction is shown in thousandths: 0.25 sets the bar
// to 250.
constexpr int ProgressSteps = 1000;

// The tests and adjustments in the order of their combo boxes.
enum class TestChoice { None, T, ChiSquare, Permutation };
// AdjustCombo's index goes straight into this array. An entry added here also needs an item at the
// same place in the combo and a wider clamp on the remembered "matrix/adjust", now 0 to 4.
const Adjustment Adjustments[] = {Adjustment::BH, Adjustment::BY, Adjustment::Holm, Adjustment::Bonferroni,
                                  Adjustment::None};

// The parent owns the control, so the dialog keeps a bare pointer and never deletes it; the same
// holds for Combo and Check.
QLineEdit* Field(const char* Name, const QString& Text, QWidget* Parent) {
    auto* Edit = new QLineEdit(Text, Parent);
    Edit->setObjectName(QString::fromLatin1(Name));
    return Edit;
}

// Adding items to an empty combo box selects the first, so the index is 0 until the remembered one
// is set.
QComboBox* Combo(const char* Name, const QStringList& Items, QWidget* Parent) {
    auto* Box = new QComboBox(Parent);
    Box->setObjectName(QString::fromLatin1(Name));
    Box->addItems(Items);
    return Box;
}

// The caption is read as Latin-1, so it can hold no dash or other character beyond that set; texts
// that need one use QStringLiteral, as the adjustment names do.
QCheckBox* Check(const char* Name, const char* Caption, QWidget* Parent) {
    auto* Box = new QCheckBox(QString::fromLatin1(Caption), Parent);
    Box->setObjectName(QString::fromLatin1(Name));
    return Box;
}

// Expects trimmed text that is not empty, since an empty field means no seed was chosen. The
// number is read in a wider type first: 4294967296 then fails the comparison and is refused, where
// the cast alone would turn it into 0.
std::uint32_t SeedOf(const QString& Text) {
    bool Read = false;
    const qulonglong Typed = Text.toULongLong(&Read);
    if (!Read || Typed > std::numeric_limits<std::uint32_t>::max())
        throw std::runtime_error("Seed: \"" + Text.toStdString() +
                                 "\" is no whole number from 0 to 4294967295; leave it empty for one from the clock");
    return static_cast<std::uint32_t>(Typed);
}

}  // namespace

// Job is both a member and a child of the dialog. Members are destroyed before the base class
// deletes the child widgets, so the job is gone before the controls its signals write to, and a
// destroyed child leaves its parent's list, so it is not deleted twice.
DependenceDialog::DependenceDialog(const QString& Path, QWidget* Parent)
    : QDialog(Parent),
      File(Path),
      Panel(new TableReadingPanel(Path, this)),
      MissingCombo(Combo("matrixMissingCombo",
                         {QStringLiteral("Stop at a missing value"), QStringLiteral("Leave out rows with a missing value"),
                          QStringLiteral("Each pair: the rows where both are present")},
                         this)),
      ColumnsEdit(Field("matrixColumnsEdit", QString(), this)),
      AgainstEdit(Field("matrixAgainstEdit", QString(), this)),
      DistanceChk(Check("matrixDistanceChk", "Distance correlation", this)),
      BiasCorrectedChk(Check("matrixBiasCorrectedChk", "Bias-corrected distance correlation", this)),
      SimilarityChk(Check("matrixSimilarityChk", "Similarity correlation", this)),
      PearsonChk(Check("matrixPearsonChk", "Pearson's r", this)),
      SpearmanChk(Check("matrixSpearmanChk", "Spearman's rank correlation", this)),
      AlphaEdit(Field("matrixAlphaEdit", QStringLiteral("2"), this)),
      SxEdit(Field("matrixSxEdit", QStringLiteral("1"), this)),
      SyEdit(Field("matrixSyEdit", QStringLiteral("1"), this)),
      StandardizeChk(Check("matrixStandardizeChk", "Standardize each column first", this)),
      TestCombo(Combo("matrixTestCombo",
                      {QStringLiteral("None"), QStringLiteral("t-test of the bias-corrected measure"),
                       QStringLiteral("Chi-square test of the bias-corrected measure"),
                       QStringLiteral("Permutation test")},
                      this)),
      PermutationsSpin(new QSpinBox(this)),
      SeedEdit(Field("matrixSeedEdit", QString(), this)),
      AdjustCombo(Combo("matrixAdjustCombo",
                        {QStringLiteral("Benjamini–Hochberg"), QStringLiteral("Benjamini–Yekutieli"),
                         QStringLiteral("Holm"), QStringLiteral("Bonferroni"), QStringLiteral("None")},
                        this)),
      Progress(new QProgressBar(this)),
      Status(new QLabel(this)),
      RunButton(new QPushButton(QStringLiteral("Run"), this)),
      CancelButton(new QPushButton(QStringLiteral("Cancel"), this)),
      Job(this) {
    setObjectName(QStringLiteral("dependenceDialog"));
    setWindowTitle(QStringLiteral("Dependence matrix — ") + QFileInfo(Path).fileName());
    ColumnsEdit->setPlaceholderText(QStringLiteral("every column of numbers"));
    ColumnsEdit->setToolTip(QStringLiteral("Names, numbers and ranges, such as 2-5,height"));
    AgainstEdit->setPlaceholderText(QStringLiteral("none: every pair of the columns"));
    AgainstEdit->setToolTip(QStringLiteral("One response (or a group of columns taken together) to set every "
                                           "column against, the columns ranked"));
    PermutationsSpin->setObjectName(QStringLiteral("matrixPermutationsSpin"));
    // The range must be set before the remembered value further down: a new spin box stops at 99
    // and would cut the default of 199.
    PermutationsSpin->setRange(1, 1000000);
    SeedEdit->setPlaceholderText(QStringLiteral("from the clock"));
    SeedEdit->setToolTip(QStringLiteral("A whole number from 0 to 4294967295: every pair's test then repeats "
                                        "exactly"));
    Progress->setObjectName(QStringLiteral("matrixProgress"));
    Progress->setRange(0, ProgressSteps);
    Progress->setValue(0);
    Status->setObjectName(QStringLiteral("matrixStatus"));
    Status->setWordWrap(true);
    RunButton->setObjectName(QStringLiteral("matrixRunButton"));
    CancelButton->setObjectName(QStringLiteral("matrixCancelButton"));
    // Cancel can be clicked only between Start and Ended.
    CancelButton->setEnabled(false);

    const QSettings Settings = ProgramSettings();
    // The clamp keeps a stored index within the items. Without it, one out of range could leave
    // the combo with no selection, index -1, which Inputs would then read as a choice.
    MissingCombo->setCurrentIndex(std::clamp(Settings.value(QStringLiteral("matrix/missing"), 0).toInt(), 0, 2));
    DistanceChk->setChecked(Settings.value(QStringLiteral("matrix/distance"), true).toBool());
    BiasCorrectedChk->setChecked(Settings.value(QStringLiteral("matrix/biasCorrected"), false).toBool());
    SimilarityChk->setChecked(Settings.value(QStringLiteral("matrix/similarity"), false).toBool());
    PearsonChk->setChecked(Settings.value(QStringLiteral("matrix/pearson"), false).toBool());
    SpearmanChk->setChecked(Settings.value(QStringLiteral("matrix/spearman"), false).toBool());
    StandardizeChk->setChecked(Settings.value(QStringLiteral("matrix/standardize"), false).toBool());
    TestCombo->setCurrentIndex(std::clamp(Settings.value(QStringLiteral("matrix/test"), 0).toInt(), 0, 3));
    // No clamp is needed here, as the spin box holds a value to its own range: a stored 0 becomes
    // 1.
    PermutationsSpin->setValue(Settings.value(QStringLiteral("matrix/permutations"), 199).toInt());
    AdjustCombo->setCurrentIndex(std::clamp(Settings.value(QStringLiteral("matrix/adjust"), 0).toInt(), 0, 4));

    Panel->AddRow(QStringLiteral("Missing values:"), MissingCombo);
    auto* ColumnsBox = new QGroupBox(QStringLiteral("Columns"), this);
    auto* ColumnsForm = new QFormLayout(ColumnsBox);
    ColumnsForm->addRow(QStringLiteral("Columns (names, numbers, ranges):"), ColumnsEdit);
    ColumnsForm->addRow(QStringLiteral("Against (one response):"), AgainstEdit);
    auto* MeasuresBox = new QGroupBox(QStringLiteral("Measures"), this);
    auto* MeasuresForm = new QFormLayout(MeasuresBox);
    for (QCheckBox* Box : {DistanceChk, BiasCorrectedChk, SimilarityChk, PearsonChk, SpearmanChk})
        MeasuresForm->addRow(Box);
    auto* Scales = new QHBoxLayout;
    for (const auto& [Label, Edit] : {std::pair{"Alpha:", AlphaEdit}, std::pair{"sx:", SxEdit}, std::pair{"sy:", SyEdit}}) {
        Scales->addWidget(new QLabel(QString::fromLatin1(Label), this));
        Scales->addWidget(Edit);
    }
    MeasuresForm->addRow(Scales);
    MeasuresForm->addRow(StandardizeChk);
    auto* TestBox = new QGroupBox(QStringLiteral("Test"), this);
    auto* TestForm = new QFormLayout(TestBox);
    TestForm->addRow(QStringLiteral("Test:"), TestCombo);
    TestForm->addRow(QStringLiteral("Permutations:"), PermutationsSpin);
    TestForm->addRow(QStringLiteral("Seed:"), SeedEdit);
    TestForm->addRow(QStringLiteral("Adjusted p-values (q):"), AdjustCombo);
    auto* Choices = new QHBoxLayout;
    auto* Left = new QVBoxLayout;
    Left->addWidget(ColumnsBox);
    Left->addWidget(TestBox);
    Left->addStretch(1);
    Choices->addLayout(Left, 1);
    Choices->addWidget(MeasuresBox, 1);
    auto* Buttons = new QHBoxLayout;
    Buttons->addWidget(Progress, 1);
    Buttons->addWidget(RunButton);
    Buttons->addWidget(CancelButton);
    auto* Layout = new QVBoxLayout(this);
    Layout->addWidget(Panel, 1);
    Layout->addLayout(Choices);
    Layout->addWidget(Status);
    Layout->addLayout(Buttons);
    connect(RunButton, &QPushButton::clicked, this, &DependenceDialog::Start);
    connect(CancelButton, &QPushButton::clicked, this, &DependenceDialog::Cancel);
    connect(TestCombo, &QComboBox::currentIndexChanged, this, &DependenceDialog::TestChanged);
    // A preview can finish while a job runs, so a table without a fault is not enough to enable
    // Run; Ended looks at the sketch again once the job is over.
    connect(Panel, &TableReadingPanel::Previewed, this,
            [this] { RunButton->setEnabled(Panel->Sketch().Fault.empty() && !Job.Running()); });
    // A negative fraction means the step cannot tell how far it is: the bar then stays where it
    // was, and only the status line changes.
    connect(&Job, &BackgroundJob::Progressed, this, [this](const ShownProgress& Now, qint64 Left) {
        if (Now.Fraction >= 0) Progress->setValue(static_cast<int>(Now.Fraction * ProgressSteps));
        Status->setText(ProgressLine(Now, Left));
    });
    connect(&Job, &BackgroundJob::Ended, this, &DependenceDialog::Ended);
    // Leaves at least 80 pixels of the screen's height free: with 700 available the dialog is 620
    // high, and from 900 on it keeps its full 820.
    resize(760, std::min(820, screen()->availableGeometry().height() - 80));
    // Called by hand because the signal was connected only after the remembered test was set, so
    // nothing has yet enabled or disabled the controls that depend on it.
    TestChanged();
    // Set after Previewed is connected, so that a preview following from the new marks would reach
    // the Run button.
    Panel->SetMissingMarks(Settings.value(QStringLiteral("table/missingMarks")).toString());
}

DependenceDialog::~DependenceDialog() = default;

// An empty path opens no dialog.
void DependenceDialog::AskAndOpen(QWidget* Parent) {
    const QString Path = AskForTable(Parent, QStringLiteral("Dependence matrix of a table"));
    if (!Path.isEmpty()) OpenFile(Path, Parent);
}

// The dialog is shown without blocking, and the call returns at once. Closing it deletes it, so a
// caller that keeps the pointer should hold it in a QPointer.
DependenceDialog* DependenceDialog::OpenFile(const QString& Path, QWidget* Parent) {
    auto* Dialog = new DependenceDialog(Path, Parent);
    Dialog->setAttribute(Qt::WA_DeleteOnClose);
    Dialog->show();
    return Dialog;
}

// The choices are taken over after the constructor has put in the remembered missing marks, so
// that they are not overwritten by them.
DependenceDialog* DependenceDialog::OpenFile(const QString& Path, QWidget* Parent, const TableReadingPanel& Reading) {
    DependenceDialog* Dialog = OpenFile(Path, Parent);
    Dialog->Panel->TakeChoices(Reading);
    return Dialog;
}

// A disabled control keeps its value for when its test is chosen again. Inputs therefore has to
// look at the test before it reads the permutations, the seed or the adjustment.
void DependenceDialog::TestChanged() {
    const auto Test = static_cast<TestChoice>(TestCombo->currentIndex());
    PermutationsSpin->setEnabled(Test == TestChoice::Permutation);
    SeedEdit->setEnabled(Test == TestChoice::Permutation);
    AdjustCombo->setEnabled(Test != TestChoice::None);
}

// The inputs of the controls; an error names the control to change.
DependenceJobInputs DependenceDialog::Inputs() const {
    // Reads the controls without changing any, and throws at the first one that does not fit;
    // Start shows the message and begins no job.
    DependenceJobInputs In;
    In.Path = File.toStdString();
    const int Missing = MissingCombo->currentIndex();
    // The combo's three entries become a rule and a flag: 0 gives Error, 1 gives Omit, and 2 gives
    // Error with Pairwise set. For the last, the rule here does not count, since RunDependenceJob
    // replaces it with Keep and the results window with Omit when it opens a single pair.
    In.Reading = Panel->Reading(Missing == 1 ? MissingRule::Omit : MissingRule::Error);
    In.Pairwise = Missing == 2;
    // Trimmed so that a field holding only spaces counts as empty, which the job takes as every
    // numeric column here and as no response below.
    In.Columns = ColumnsEdit->text().trimmed().toStdString();
    In.Against = AgainstEdit->text().trimmed().toStdString();
    DependenceRequest& R = In.Request;
    // The order of this list is the order of R.Measures. The results window walks a pair's values
    // and its table columns by position in R.Measures, so the order shows there too.
    const std::pair<QCheckBox*, DependenceMeasure> Measures[] = {
        {DistanceChk, DependenceMeasure::Distance},   {BiasCorrectedChk, DependenceMeasure::BiasCorrected},
        {SimilarityChk, DependenceMeasure::Similarity}, {PearsonChk, DependenceMeasure::Pearson},
        {SpearmanChk, DependenceMeasure::Spearman}};
    for (const auto& [Box, Measure] : Measures)
        if (Box->isChecked()) R.Measures.push_back(Measure);
    if (R.Measures.empty()) throw std::runtime_error("Tick at least one of the measures");
    R.Alpha = FieldNumber(AlphaEdit, "Alpha");
    R.SX = FieldNumber(SxEdit, "sx");
    R.SY = FieldNumber(SyEdit, "sy");
    R.Standardize = StandardizeChk->isChecked();
    const auto Test = static_cast<TestChoice>(TestCombo->currentIndex());
    // "None" also ends up as Permutation here, but R.Permutations then keeps the request's own
    // default, because the count is set below only when the permutation test was chosen.
    R.Test = Test == TestChoice::T           ? IndependenceTest::T
             : Test == TestChoice::ChiSquare ? IndependenceTest::ChiSquare
                                             : IndependenceTest::Permutation;
    // With no test the combo is disabled, so BH goes in whatever it still shows; otherwise index
    // 2, for example, gives Holm.
    R.Adjust = Test == TestChoice::None ? Adjustment::BH : Adjustments[AdjustCombo->currentIndex()];
    if ((Test == TestChoice::T || Test == TestChoice::ChiSquare) && !BiasCorrectedChk->isChecked())
        throw std::runtime_error(
            "The t and chi-square tests test the bias-corrected distance correlation: tick \"Bias-corrected "
            "distance correlation\", or choose another test");
    if (Test == TestChoice::Permutation) {
        if (!DistanceChk->isChecked() && !BiasCorrectedChk->isChecked() && !SimilarityChk->isChecked())
            throw std::runtime_error(
                "The permutation test tests the distance, bias-corrected and similarity measures: tick one of "
                "them, or choose another test");
        R.Permutations = PermutationsSpin->value();
        const QString SeedText = SeedEdit->text().trimmed();
        // An empty field leaves R.Seed untouched.
        if (!SeedText.isEmpty()) R.Seed = SeedOf(SeedText);
    }
    return In;
}

// This is a public slot, so it can be called while Run is disabled, and BackgroundJob::Start must
// not be called while a job is running.
void DependenceDialog::Start() {
    if (Job.Running()) return;
    DependenceJobInputs Asked;
    try {
        // Widgets may be used only on the window's thread, so everything the work needs is read
        // here, before it starts.
        Asked = Inputs();
    } catch (const std::exception& Error) {
        ShowPlainError(this, QString::fromUtf8(Error.what()));
        return;
    }
    // Saved once the inputs have passed, not when the job ends: a run that is cancelled or fails
    // still keeps its choices, while a refused entry changes nothing.
    Remember();
    Progress->setValue(0);
    Status->setText(QStringLiteral("Running..."));
    RunButton->setEnabled(false);
    CancelButton->setEnabled(true);
    // Asked is captured by copy, so changing the controls during a run does not affect it. The
    // work itself must not use this, as the dialog may close meanwhile; only the delivery does,
    // and it runs on the window's thread and not at all once the job is gone.
    Job.Start([this, Asked](const std::atomic<bool>& Stop, const BackgroundJob::Tell& Tell) -> BackgroundJob::Delivery {
        // A std::function must be copyable, so the delivery holds the result through a shared
        // pointer, and copying the delivery does not copy the matrix. The delivery runs once and
        // can move the result out.
        const auto Result = std::make_shared<DependenceJobResult>(
            RunDependenceJob(Asked, Stop, [&Tell](std::size_t Finished, std::size_t Pairs) {
                // Pairs cannot be 0 here, since this is called for a pair that has finished. With
                // 30 of 120 pairs done the fraction is 0.25.
                Tell({static_cast<double>(Finished) / static_cast<double>(Pairs),
                      QStringLiteral("pair %1 of %2").arg(Finished).arg(Pairs)});
            }));
        return [this, Asked, Result] {
            // The results belong to the window behind the dialog, so they stay open when the
            // dialog closes. Only a dialog without a parent owns them itself, and they then go
            // with it.
            QWidget* Owner = parentWidget() ? parentWidget()->window() : static_cast<QWidget*>(this);
            // Shown follows the latest window only: another run leaves earlier results open, and
            // the pointer becomes null when its window is deleted.
            Shown = new DependenceWindow(Asked, std::move(*Result), Owner);
            Shown->setAttribute(Qt::WA_DeleteOnClose);
            Shown->show();
            KeepOnScreen(*Shown);
            Shown->raise();
        };
    });
}

// This only asks the work to stop. The buttons change in Ended, once the work has noticed the flag
// and come to its end.
void DependenceDialog::Cancel() {
    Job.Cancel();
    Status->setText(QStringLiteral("Cancelling..."));
}

// Runs after the delivery, so on success Results already gives the new window when Finished is
// emitted.
void DependenceDialog::Ended(std::exception_ptr Failure) {
    RunButton->setEnabled(Panel->Sketch().Fault.empty());
    CancelButton->setEnabled(false);
    // Progress is only sampled while the work runs, so the last pairs may never have been shown;
    // success therefore fills the bar here.
    Progress->setValue(Failure ? 0 : ProgressSteps);
    Status->setText(EndedJobStatus(this, Failure));
    emit Finished();
}

// The keys must match those the constructor reads. The combos are stored as indexes, so moving an
// item would change what a stored setting means. The columns, the response, the scales and the
// seed are not stored and start afresh in each dialog.
void DependenceDialog::Remember() const {
    QSettings Settings = ProgramSettings();
    Settings.setValue(QStringLiteral("table/missingMarks"), Panel->MissingMarks());
    Settings.setValue(QStringLiteral("matrix/missing"), MissingCombo->currentIndex());
    Settings.setValue(QStringLiteral("matrix/distance"), DistanceChk->isChecked());
    Settings.setValue(QStringLiteral("matrix/biasCorrected"), BiasCorrectedChk->isChecked());
    Settings.setValue(QStringLiteral("matrix/similarity"), SimilarityChk->isChecked());
    Settings.setValue(QStringLiteral("matrix/pearson"), PearsonChk->isChecked());
    Settings.setValue(QStringLiteral("matrix/spearman"), SpearmanChk->isChecked());
    Settings.setValue(QStringLiteral("matrix/standardize"), StandardizeChk->isChecked());
    Settings.setValue(QStringLiteral("matrix/test"), TestCombo->currentIndex());
    Settings.setValue(QStringLiteral("matrix/permutations"), PermutationsSpin->value());
    Settings.setValue(QStringLiteral("matrix/adjust"), AdjustCombo->currentIndex());
}

}  // namespace parvelin
