#include "window/OpenTableDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTextStream>
#include <QVBoxLayout>

#include "core/Cancelled.h"
#include "run/NumberText.h"
#include "table/TableErrors.h"
#include "table/TableReader.h"
#include "window/ParvelinApplication.h"
#include "window/TableResultsWindow.h"

namespace parvelin {
namespace {

constexpr int PreviewLines = 6;
constexpr int ProgressSteps = 1000;

QLineEdit* Field(const char* Name, const char* Text, QWidget* Parent) {
    auto* Edit = new QLineEdit(QString::fromLatin1(Text), Parent);
    Edit->setObjectName(QString::fromLatin1(Name));
    return Edit;
}

}  // namespace

OpenTableDialog::OpenTableDialog(const QString& Path, QWidget* Parent)
    : QDialog(Parent),
      File(Path),
      Columns(new QPlainTextEdit(this)),
      XEdit(Field("tableXEdit", "1", this)),
      YEdit(Field("tableYEdit", "2", this)),
      MissingCombo(new QComboBox(this)),
      DistanceChk(new QCheckBox(QStringLiteral("Distance correlation"), this)),
      SimilarityChk(new QCheckBox(QStringLiteral("Similarity correlation"), this)),
      AlphaEdit(Field("tableAlphaEdit", "2", this)),
      SxEdit(Field("tableSxEdit", "1", this)),
      SyEdit(Field("tableSyEdit", "1", this)),
      FitChk(new QCheckBox(QStringLiteral("Fit sx and sy"), this)),
      PermutationsSpin(new QSpinBox(this)),
      Progress(new QProgressBar(this)),
      Status(new QLabel(this)),
      RunButton(new QPushButton(QStringLiteral("Run"), this)),
      CancelButton(new QPushButton(QStringLiteral("Cancel"), this)) {
    setObjectName(QStringLiteral("openTableDialog"));
    setWindowTitle(QStringLiteral("Open table — ") + QFileInfo(Path).fileName());
    Columns->setObjectName(QStringLiteral("tableColumnsText"));
    Columns->setReadOnly(true);
    Columns->setLineWrapMode(QPlainTextEdit::NoWrap);
    MissingCombo->setObjectName(QStringLiteral("tableMissingCombo"));
    MissingCombo->addItem(QStringLiteral("Stop at a missing value"));
    MissingCombo->addItem(QStringLiteral("Leave out rows with a missing value"));
    DistanceChk->setObjectName(QStringLiteral("tableDistanceChk"));
    DistanceChk->setChecked(true);
    SimilarityChk->setObjectName(QStringLiteral("tableSimilarityChk"));
    SimilarityChk->setChecked(true);
    FitChk->setObjectName(QStringLiteral("tableFitChk"));
    PermutationsSpin->setObjectName(QStringLiteral("tablePermutationsSpin"));
    PermutationsSpin->setRange(0, 1000000);
    Progress->setObjectName(QStringLiteral("tableProgress"));
    Progress->setRange(0, ProgressSteps);
    Progress->setValue(0);
    Status->setObjectName(QStringLiteral("tableStatus"));
    RunButton->setObjectName(QStringLiteral("tableRunButton"));
    CancelButton->setObjectName(QStringLiteral("tableCancelButton"));
    CancelButton->setEnabled(false);

    auto* Form = new QFormLayout;
    Form->addRow(QStringLiteral("X columns (names, numbers, ranges):"), XEdit);
    Form->addRow(QStringLiteral("Y columns:"), YEdit);
    Form->addRow(QStringLiteral("Missing values:"), MissingCombo);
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
    Layout->addLayout(Form);
    Layout->addWidget(new QLabel(QStringLiteral("Complex coordinates (a real and an imaginary column each): "
                                                "parvelin-cli stats --complex"),
                                 this));
    Layout->addWidget(Status);
    Layout->addLayout(Buttons);
    connect(RunButton, &QPushButton::clicked, this, &OpenTableDialog::Start);
    connect(CancelButton, &QPushButton::clicked, this, &OpenTableDialog::Cancel);
    resize(640, 560);
    Preview();
}

OpenTableDialog::~OpenTableDialog() {
    Stop = true;
    if (Worker) Worker->wait();
}

void OpenTableDialog::AskAndOpen(QWidget* Parent) {
    const QString Path = QFileDialog::getOpenFileName(
        Parent, QStringLiteral("Open table"), QString(),
        QStringLiteral("Tables (*.csv *.tsv *.txt *.dat);;All files (*)"));
    if (!Path.isEmpty()) OpenFile(Path, Parent);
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

// The columns by number and name, then the first lines as the file has them.
void OpenTableDialog::Preview() {
    QString Text;
    try {
        const TableReader Reader = OpenTable(File.toStdString(), TableReading());
        Text += QStringLiteral("%1 columns").arg(Reader.Columns());
        for (int C = 0; C < Reader.Columns(); ++C) {
            Text += QStringLiteral("\n  %1").arg(C + 1);
            if (!Reader.Names().empty()) Text += QStringLiteral(": ") + QString::fromStdString(Reader.Names()[C]);
        }
    } catch (const std::exception& Error) {
        Text = QString::fromUtf8(Error.what());
        RunButton->setEnabled(false);
    }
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
    const QLocale Locale = QLocale::system();
    TableJobInputs In;
    In.Path = File.toStdString();
    In.XColumns = XEdit->text().toStdString();
    In.YColumns = YEdit->text().toStdString();
    In.Reading.Missing = MissingCombo->currentIndex() == 1 ? MissingRule::Omit : MissingRule::Error;
    In.Analysis.Distance = DistanceChk->isChecked();
    In.Analysis.Similarity = SimilarityChk->isChecked() || FitChk->isChecked();
    In.Analysis.Fit = FitChk->isChecked();
    In.Analysis.Permutations = PermutationsSpin->value();
    const std::string Decimal = Locale.decimalPoint().toStdString();
    const std::string Thousands = Locale.groupSeparator().toStdString();
    In.Analysis.Alpha = StrToReal(AlphaEdit->text().toStdString(), Decimal, Thousands);
    In.Analysis.SX = StrToReal(SxEdit->text().toStdString(), Decimal, Thousands);
    In.Analysis.SY = StrToReal(SyEdit->text().toStdString(), Decimal, Thousands);
    return In;
}

void OpenTableDialog::Start() {
    if (Worker) return;
    try {
        Asked = Inputs();
    } catch (...) {
        ParvelinApplication::instance()->ReportError(std::current_exception());
        return;
    }
    Stop = false;
    Result.reset();
    Failure = nullptr;
    Progress->setValue(0);
    Status->setText(QStringLiteral("Running..."));
    RunButton->setEnabled(false);
    CancelButton->setEnabled(true);
    const auto Tell = [this](double Fraction) {
        QMetaObject::invokeMethod(
            this,
            [this, Fraction] {
                if (Fraction < 0) {
                    Progress->setRange(0, 0);
                } else {
                    Progress->setRange(0, ProgressSteps);
                    Progress->setValue(static_cast<int>(Fraction * ProgressSteps));
                }
            },
            Qt::QueuedConnection);
    };
    Worker.reset(QThread::create([this, Tell] {
        try {
            Result = RunTableJob(Asked, Stop, Tell);
        } catch (...) {
            Failure = std::current_exception();
        }
    }));
    connect(Worker.get(), &QThread::finished, this, &OpenTableDialog::Done);
    Worker->start();
}

void OpenTableDialog::Cancel() {
    Stop = true;
    Status->setText(QStringLiteral("Cancelling..."));
}

void OpenTableDialog::Done() {
    Worker->wait();
    Worker.reset();
    RunButton->setEnabled(true);
    CancelButton->setEnabled(false);
    Progress->setRange(0, ProgressSteps);
    Progress->setValue(Result ? ProgressSteps : 0);
    if (Result) {
        Status->setText(QStringLiteral("Finished"));
        Shown = std::make_unique<TableResultsWindow>(Asked, *Result, nullptr);
        Shown->show();
    } else {
        bool WasCancelled = false;
        try {
            std::rethrow_exception(Failure);
        } catch (const Cancelled&) {
            WasCancelled = true;
        } catch (...) {
        }
        Status->setText(WasCancelled ? QStringLiteral("Cancelled") : QStringLiteral("Failed"));
        if (!WasCancelled) ParvelinApplication::instance()->ReportError(Failure);
    }
    emit Finished();
}

}  // namespace parvelin
