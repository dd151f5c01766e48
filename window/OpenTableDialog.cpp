#include "window/OpenTableDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTextStream>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "core/Cancelled.h"
#include "run/NumberText.h"
#include "window/ErrorBox.h"
#include "window/OnScreen.h"
#include "window/Remembered.h"
#include "window/TableJobWording.h"
#include "window/TableResultsWindow.h"

namespace parvelin {
namespace {

constexpr int PreviewLines = 6;
constexpr int ProgressSteps = 1000;

// The choices of the reading combo boxes, in their order; the first of
// each tells from the file.
const Delimiter Delimiters[] = {Delimiter::Detect, Delimiter::Comma, Delimiter::Semicolon, Delimiter::Tab,
                                Delimiter::Blanks};
const HeaderRule Headers[] = {HeaderRule::Auto, HeaderRule::Yes, HeaderRule::No};
const char Decimals[] = {'\0', '.', ','};

const char* DelimiterName(Delimiter Split) {
    switch (Split) {
    case Delimiter::Comma:
        return "commas";
    case Delimiter::Semicolon:
        return "semicolons";
    case Delimiter::Tab:
        return "tabs";
    case Delimiter::Blanks:
    case Delimiter::Detect:
        break;
    }
    return "blanks";
}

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

// The list of further missing-value cells, split at its commas.
std::vector<std::string> MarksOf(const QString& Text) {
    std::vector<std::string> Marks;
    for (const QString& Mark : Text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!Mark.trimmed().isEmpty()) Marks.push_back(Mark.trimmed().toStdString());
    return Marks;
}

// The number in a field, in the user's notation; an error names the field.
Real FieldNumber(const QLineEdit* Edit, const char* Name) {
    const QLocale Locale = QLocale::system();
    try {
        return StrToReal(Edit->text().toStdString(), Locale.decimalPoint().toStdString(),
                         Locale.groupSeparator().toStdString());
    } catch (const std::exception& Error) {
        throw std::runtime_error(std::string(Name) + ": " + Error.what());
    }
}

}  // namespace

OpenTableDialog::OpenTableDialog(const QString& Path, QWidget* Parent)
    : QDialog(Parent),
      File(Path),
      Columns(new QPlainTextEdit(this)),
      DelimiterCombo(Combo("tableDelimiterCombo",
                           {QStringLiteral("Automatic"), QStringLiteral("Comma"), QStringLiteral("Semicolon"),
                            QStringLiteral("Tab"), QStringLiteral("Blanks")},
                           this)),
      HeaderCombo(Combo("tableHeaderCombo",
                        {QStringLiteral("Automatic"), QStringLiteral("First line holds names"),
                         QStringLiteral("No header")},
                        this)),
      DecimalCombo(Combo("tableDecimalCombo",
                         {QStringLiteral("Automatic"), QStringLiteral("Point (1.5)"), QStringLiteral("Comma (1,5)")},
                         this)),
      MissingMarksEdit(Field("tableMissingMarksEdit", QString(), this)),
      Problem(new QLabel(this)),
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
      RunButton(new QPushButton(QStringLiteral("Run"), this)),
      CancelButton(new QPushButton(QStringLiteral("Cancel"), this)),
      Job(this) {
    setObjectName(QStringLiteral("openTableDialog"));
    setWindowTitle(QStringLiteral("Open table — ") + QFileInfo(Path).fileName());
    Columns->setObjectName(QStringLiteral("tableColumnsText"));
    Columns->setReadOnly(true);
    Columns->setLineWrapMode(QPlainTextEdit::NoWrap);
    MissingMarksEdit->setPlaceholderText(QStringLiteral("besides empty, NA, NaN, nan, N/A and ."));
    MissingMarksEdit->setToolTip(QStringLiteral("Further cells that mean a missing value, separated by commas, "
                                                "such as -999, missing"));
    Problem->setObjectName(QStringLiteral("tableProblem"));
    Problem->setWordWrap(true);
    Problem->setStyleSheet(QStringLiteral("color: #b00000"));
    PermutationsSpin->setObjectName(QStringLiteral("tablePermutationsSpin"));
    PermutationsSpin->setRange(0, 1000000);
    Progress->setObjectName(QStringLiteral("tableProgress"));
    Progress->setRange(0, ProgressSteps);
    Progress->setValue(0);
    Status->setObjectName(QStringLiteral("tableStatus"));
    Status->setWordWrap(true);
    RunButton->setObjectName(QStringLiteral("tableRunButton"));
    CancelButton->setObjectName(QStringLiteral("tableCancelButton"));
    CancelButton->setEnabled(false);

    const QSettings Settings = ProgramSettings();
    // The delimiter, header and decimal separator belong to a file and start
    // at "Automatic" for each; the rest are the user's habits.
    MissingCombo->setCurrentIndex(std::clamp(Settings.value(QStringLiteral("table/missing"), 0).toInt(), 0, 1));
    MissingMarksEdit->setText(Settings.value(QStringLiteral("table/missingMarks")).toString());
    DistanceChk->setChecked(Settings.value(QStringLiteral("table/distance"), true).toBool());
    SimilarityChk->setChecked(Settings.value(QStringLiteral("table/similarity"), true).toBool());
    FitChk->setChecked(Settings.value(QStringLiteral("table/fit"), false).toBool());
    PermutationsSpin->setValue(Settings.value(QStringLiteral("table/permutations"), 0).toInt());

    auto* ReadingBox = new QGroupBox(QStringLiteral("Reading the file"), this);
    auto* ReadingForm = new QFormLayout(ReadingBox);
    ReadingForm->addRow(QStringLiteral("Cells separated by:"), DelimiterCombo);
    ReadingForm->addRow(QStringLiteral("Header:"), HeaderCombo);
    ReadingForm->addRow(QStringLiteral("Decimal separator:"), DecimalCombo);
    ReadingForm->addRow(QStringLiteral("Also missing:"), MissingMarksEdit);
    ReadingForm->addRow(QStringLiteral("Missing values:"), MissingCombo);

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
    Buttons->addWidget(RunButton);
    Buttons->addWidget(CancelButton);
    auto* Layout = new QVBoxLayout(this);
    Layout->addWidget(Columns, 1);
    Layout->addWidget(Problem);
    Layout->addWidget(ReadingBox);
    Layout->addLayout(Form);
    Layout->addWidget(new QLabel(QStringLiteral("Complex coordinates (a real and an imaginary column each) are "
                                                "analysed by the command-line tool, parvelin-cli."),
                                 this));
    Layout->addWidget(Status);
    Layout->addLayout(Buttons);
    connect(RunButton, &QPushButton::clicked, this, &OpenTableDialog::Start);
    connect(CancelButton, &QPushButton::clicked, this, &OpenTableDialog::Cancel);
    for (QComboBox* Box : {DelimiterCombo, HeaderCombo, DecimalCombo})
        connect(Box, &QComboBox::currentIndexChanged, this, &OpenTableDialog::Preview);
    connect(MissingMarksEdit, &QLineEdit::editingFinished, this, &OpenTableDialog::Preview);
    for (QLineEdit* Edit : {XEdit, YEdit})
        connect(Edit, &QLineEdit::textEdited, this, [this] { ColumnsTyped = true; });
    connect(&Job, &BackgroundJob::Progressed, this, [this](const ShownProgress& Now, qint64 Left) {
        if (Now.Fraction >= 0) Progress->setValue(static_cast<int>(Now.Fraction * ProgressSteps));
        Status->setText(ProgressLine(Now, Left));
    });
    connect(&Job, &BackgroundJob::Ended, this, &OpenTableDialog::Ended);
    resize(660, std::min(760, screen()->availableGeometry().height() - 80));
    Preview();
}

OpenTableDialog::~OpenTableDialog() = default;

void OpenTableDialog::AskAndOpen(QWidget* Parent) {
    const QString Path = QFileDialog::getOpenFileName(
        Parent, QStringLiteral("Open table"), LastFolder(QStringLiteral("tables")),
        QStringLiteral("Tables (*.csv *.tsv *.txt *.dat);;All files (*)"));
    if (Path.isEmpty()) return;
    RememberFolder(QStringLiteral("tables"), Path);
    OpenFile(Path, Parent);
}

OpenTableDialog* OpenTableDialog::OpenFile(const QString& Path, QWidget* Parent) {
    auto* Dialog = new OpenTableDialog(Path, Parent);
    Dialog->setAttribute(Qt::WA_DeleteOnClose);
    Dialog->show();
    return Dialog;
}

OpenTableDialog* OpenTableDialog::OpenArgument(const QStringList& Arguments, QWidget* Parent) {
    return Arguments.size() > 1 ? OpenFile(Arguments.at(1), Parent) : nullptr;
}

TableReading OpenTableDialog::Reading() const {
    TableReading Options;
    Options.Split = Delimiters[DelimiterCombo->currentIndex()];
    Options.Header = Headers[HeaderCombo->currentIndex()];
    Options.Decimal = Decimals[DecimalCombo->currentIndex()] ? Decimals[DecimalCombo->currentIndex()] : '.';
    for (std::string& Mark : MarksOf(MissingMarksEdit->text())) Options.MissingMarks.push_back(std::move(Mark));
    Options.Missing = MissingCombo->currentIndex() == 1 ? MissingRule::Omit : MissingRule::Error;
    return Options;
}

// The file as the reading choices read it: how, its columns by number and
// name, then its first lines as they are; what makes it no table.
void OpenTableDialog::Preview() {
    Sketch = SketchTable(File.toStdString(), Reading(), Decimals[DecimalCombo->currentIndex()] == '\0');
    QString Text;
    if (Sketch.Fault.empty()) {
        Text += QStringLiteral("Read as: cells separated by %1, %2, decimal %3\n")
                    .arg(QLatin1String(DelimiterName(Sketch.Reading.Split)),
                         Sketch.Names.empty() ? QStringLiteral("no header") : QStringLiteral("a header of names"),
                         Sketch.Reading.Decimal == ',' ? QStringLiteral("comma") : QStringLiteral("point"));
        Text += QStringLiteral("%1 columns").arg(Sketch.Columns);
        for (int C = 0; C < Sketch.Columns; ++C) {
            Text += QStringLiteral("\n  %1").arg(C + 1);
            if (!Sketch.Names.empty() && !Sketch.Names[C].empty())
                Text += QStringLiteral(": ") + QString::fromStdString(Sketch.Names[C]);
            else if (!Sketch.Names.empty())
                Text += QStringLiteral(": column %1 (no name)").arg(C + 1);
            if (C == 0 && Sketch.RunningIndex)
                Text += QStringLiteral(" (row numbers)");
            else if (!Sketch.Numeric[C])
                Text += QStringLiteral(" (not numbers)");
        }
        if (!ColumnsTyped) {
            const auto [X, Y] = DefaultColumns(Sketch);
            XEdit->setText(QString::number(X));
            YEdit->setText(QString::number(Y));
        }
    }
    Problem->setText(QStringLiteral("This file cannot be analysed: ") + QString::fromStdString(Sketch.Fault));
    Problem->setVisible(!Sketch.Fault.empty());
    RunButton->setEnabled(Sketch.Fault.empty() && !Job.Running());
    QFile In(File);
    if (In.open(QIODevice::ReadOnly | QIODevice::Text)) {
        Text += QStringLiteral("\n\nFirst lines:\n");
        QTextStream Lines(&In);
        for (int L = 0; L < PreviewLines && !Lines.atEnd(); ++L) Text += Lines.readLine(200) + QLatin1Char('\n');
    }
    Columns->setPlainText(Text);
}

// The inputs of the fields; an error names a field that holds no number.
TableJobInputs OpenTableDialog::Inputs() const {
    TableJobInputs In;
    In.Path = File.toStdString();
    In.XColumns = XEdit->text().toStdString();
    In.YColumns = YEdit->text().toStdString();
    In.Reading = Reading();
    In.Reading.Split = Sketch.Reading.Split;
    In.Reading.Decimal = Sketch.Reading.Decimal;
    In.Analysis.Distance = DistanceChk->isChecked();
    In.Analysis.Similarity = SimilarityChk->isChecked() || FitChk->isChecked();
    In.Analysis.Fit = FitChk->isChecked();
    In.Analysis.Permutations = PermutationsSpin->value();
    In.Analysis.Alpha = FieldNumber(AlphaEdit, "Alpha");
    In.Analysis.SX = FieldNumber(SxEdit, "sx");
    In.Analysis.SY = FieldNumber(SyEdit, "sy");
    return In;
}

void OpenTableDialog::Start() {
    if (Job.Running()) return;
    TableJobInputs Asked;
    try {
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
        const auto Result = std::make_shared<TableJobResult>(
            RunTableJob(Asked, Stop, [&Tell](const TableJobProgress& Now) { Tell(TableJobShown(Now)); }));
        return [this, Asked, Result] { ShowResults(Asked, *Result); };
    });
}

void OpenTableDialog::Cancel() {
    Job.Cancel();
    Status->setText(QStringLiteral("Cancelling..."));
}

void OpenTableDialog::ShowResults(const TableJobInputs& Asked, const TableJobResult& Result) {
    // A window of its own for each run, so that runs can be compared side
    // by side; it outlives this dialog and closes with the main window.
    QWidget* Owner = parentWidget() ? parentWidget()->window() : static_cast<QWidget*>(this);
    Shown = new TableResultsWindow(Asked, Result, Owner);
    Shown->setAttribute(Qt::WA_DeleteOnClose);
    Shown->show();
    KeepOnScreen(*Shown);
    Shown->raise();
}

void OpenTableDialog::Ended(std::exception_ptr Failure) {
    RunButton->setEnabled(Sketch.Fault.empty());
    CancelButton->setEnabled(false);
    Progress->setValue(Failure ? 0 : ProgressSteps);
    bool WasCancelled = false;
    if (Failure) {
        try {
            std::rethrow_exception(Failure);
        } catch (const Cancelled&) {
            WasCancelled = true;
        } catch (...) {
        }
    }
    Status->setText(!Failure ? QStringLiteral("Finished") : WasCancelled ? QStringLiteral("Cancelled")
                                                                         : QStringLiteral("Failed"));
    if (Failure && !WasCancelled) ShowPlainError(this, TableJobMessage(Failure));
    emit Finished();
}

void OpenTableDialog::Remember() const {
    QSettings Settings = ProgramSettings();
    Settings.setValue(QStringLiteral("table/missingMarks"), MissingMarksEdit->text());
    Settings.setValue(QStringLiteral("table/missing"), MissingCombo->currentIndex());
    Settings.setValue(QStringLiteral("table/distance"), DistanceChk->isChecked());
    Settings.setValue(QStringLiteral("table/similarity"), SimilarityChk->isChecked());
    Settings.setValue(QStringLiteral("table/fit"), FitChk->isChecked());
    Settings.setValue(QStringLiteral("table/permutations"), PermutationsSpin->value());
}

}  // namespace parvelin
