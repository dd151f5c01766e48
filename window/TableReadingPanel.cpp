/*
 * Lets the user choose how a table file is read and shows at once what that choice makes of it. A
 * changed choice leads to Preview, which sketches the file into Look, rewrites the text and the
 * problem label, and emits Previewed. Reading then joins the user's choices with the separators
 * found in Look, so a Preview has to come before it. The combo boxes and the arrays of choices are
 * tied by index alone.
 */
#include "window/TableReadingPanel.h"

#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextStream>
#include <QVBoxLayout>

namespace parvelin {
namespace {

constexpr int PreviewLines = 6;

// The choices of the reading combo boxes, in their order; the first of
// each tells from the file.
const Delimiter Delimiters[] = {Delimiter::Detect, Delimiter::Comma, Delimiter::Semicolon, Delimiter::Tab,
                                Delimiter::Blanks};
const HeaderRule Headers[] = {HeaderRule::Auto, HeaderRule::Yes, HeaderRule::No};
// The zero character stands for the automatic choice; it is tested for and never handed on as a
// separator.
const char Decimals[] = {'\0', '.', ','};

// Detect shares the wording of Blanks, as it names no separator of its own.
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

QComboBox* Combo(const char* Name, const QStringList& Items, QWidget* Parent) {
    auto* Box = new QComboBox(Parent);
    Box->setObjectName(QString::fromLatin1(Name));
    Box->addItems(Items);
    return Box;
}

// The list of further missing-value cells, split at its commas.
std::vector<std::string> MarksOf(const QString& Text) {
    // Marks are trimmed and blank ones dropped: "-999, , missing" gives "-999" and "missing".
    std::vector<std::string> Marks;
    for (const QString& Mark : Text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!Mark.trimmed().isEmpty()) Marks.push_back(Mark.trimmed().toStdString());
    return Marks;
}

}  // namespace

TableReadingPanel::TableReadingPanel(const QString& Path, QWidget* Parent)
    : QWidget(Parent),
      File(Path),
      Columns(new QPlainTextEdit(this)),
      Problem(new QLabel(this)),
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
      MissingMarksEdit(new QLineEdit(this)) {
    Columns->setObjectName(QStringLiteral("tableColumnsText"));
    Columns->setReadOnly(true);
    Columns->setLineWrapMode(QPlainTextEdit::NoWrap);
    MissingMarksEdit->setObjectName(QStringLiteral("tableMissingMarksEdit"));
    MissingMarksEdit->setPlaceholderText(QStringLiteral("besides empty, NA, NaN, nan, N/A and ."));
    MissingMarksEdit->setToolTip(QStringLiteral("Further cells that mean a missing value, separated by commas, "
                                                "such as -999, missing"));
    Problem->setObjectName(QStringLiteral("tableProblem"));
    Problem->setWordWrap(true);
    Problem->setStyleSheet(QStringLiteral("color: #b00000"));

    auto* ReadingBox = new QGroupBox(QStringLiteral("Reading the file"), this);
    ReadingForm = new QFormLayout(ReadingBox);
    ReadingForm->addRow(QStringLiteral("Cells separated by:"), DelimiterCombo);
    ReadingForm->addRow(QStringLiteral("Header:"), HeaderCombo);
    ReadingForm->addRow(QStringLiteral("Decimal separator:"), DecimalCombo);
    ReadingForm->addRow(QStringLiteral("Also missing:"), MissingMarksEdit);
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->addWidget(Columns, 1);
    Layout->addWidget(Problem);
    Layout->addWidget(ReadingBox);
    // Connected after the boxes have their items, so filling them starts no Preview. The
    // constructor does not read the file; the text stays empty until a choice changes or
    // SetMissingMarks or TakeChoices is called.
    for (QComboBox* Box : {DelimiterCombo, HeaderCombo, DecimalCombo})
        connect(Box, &QComboBox::currentIndexChanged, this, &TableReadingPanel::Preview);
    // Waits for Enter or the loss of focus, so the file is not read again at each key.
    connect(MissingMarksEdit, &QLineEdit::editingFinished, this, &TableReadingPanel::Preview);
}

void TableReadingPanel::AddRow(const QString& Label, QWidget* Field) { ReadingForm->addRow(Label, Field); }

QString TableReadingPanel::MissingMarks() const { return MissingMarksEdit->text(); }

void TableReadingPanel::SetMissingMarks(const QString& Marks) {
    MissingMarksEdit->setText(Marks);
    // Setting the text from code does not emit editingFinished, so the preview has to be asked for
    // here.
    Preview();
}

void TableReadingPanel::TakeChoices(const TableReadingPanel& Other) {
    // Keeps the three boxes quiet until the method ends; otherwise each changed index would read
    // the file again. The one Preview comes from SetMissingMarks, after all the choices are in
    // place.
    const QSignalBlocker Quiet[] = {QSignalBlocker(DelimiterCombo), QSignalBlocker(HeaderCombo),
                                    QSignalBlocker(DecimalCombo)};
    DelimiterCombo->setCurrentIndex(Other.DelimiterCombo->currentIndex());
    HeaderCombo->setCurrentIndex(Other.HeaderCombo->currentIndex());
    DecimalCombo->setCurrentIndex(Other.DecimalCombo->currentIndex());
    SetMissingMarks(Other.MissingMarks());
}

// The choices as they stand in the fields, with a Split of Detect left unresolved. The order of
// the items in each box must match its array, or a choice would silently mean another one.
TableReading TableReadingPanel::Chosen() const {
    TableReading Options;
    Options.Split = Delimiters[DelimiterCombo->currentIndex()];
    Options.Header = Headers[HeaderCombo->currentIndex()];
    // An automatic decimal separator starts as a point here; Preview tells SketchTable separately
    // that it was left open.
    Options.Decimal = Decimals[DecimalCombo->currentIndex()] ? Decimals[DecimalCombo->currentIndex()] : '.';
    for (std::string& Mark : MarksOf(MissingMarksEdit->text())) Options.MissingMarks.push_back(std::move(Mark));
    return Options;
}

// Takes Split and Decimal from the last sketch, so the table is read with the separators the
// preview showed. The header rule and the missing marks stay as chosen in the fields.
TableReading TableReadingPanel::Reading(MissingRule Missing) const {
    TableReading Options = Chosen();
    Options.Split = Look.Reading.Split;
    Options.Decimal = Look.Reading.Decimal;
    Options.Missing = Missing;
    return Options;
}

// The file as the reading choices read it: how, its columns by number and
// name, then its first lines as they are; what makes it no table.
void TableReadingPanel::Preview() {
    // The last argument is true when the decimal separator is on Automatic, as Chosen() alone
    // cannot tell that from a chosen point.
    Look = SketchTable(File.toStdString(), Chosen(), Decimals[DecimalCombo->currentIndex()] == '\0');
    QString Text;
    if (Look.Fault.empty()) {
        Text += QStringLiteral("Read as: cells separated by %1, %2, decimal %3\n")
                    .arg(QLatin1String(DelimiterName(Look.Reading.Split)),
                         Look.Names.empty() ? QStringLiteral("no header") : QStringLiteral("a header of names"),
                         Look.Reading.Decimal == ',' ? QStringLiteral("comma") : QStringLiteral("point"));
        Text += QStringLiteral("%1 columns").arg(Look.Columns);
        // Columns are shown counting from 1 while Names and Numeric count from 0. An empty name
        // under a header gets its number instead.
        for (int C = 0; C < Look.Columns; ++C) {
            Text += QStringLiteral("\n  %1").arg(C + 1);
            if (!Look.Names.empty() && !Look.Names[C].empty())
                Text += QStringLiteral(": ") + QString::fromStdString(Look.Names[C]);
            else if (!Look.Names.empty())
                Text += QStringLiteral(": column %1 (no name)").arg(C + 1);
            // Only the first column can be marked as row numbers, and that mark takes the place of
            // the one for cells that are not numbers.
            if (C == 0 && Look.RunningIndex)
                Text += QStringLiteral(" (row numbers)");
            else if (!Look.Numeric[C])
                Text += QStringLiteral(" (not numbers)");
        }
    }
    Problem->setText(QStringLiteral("This file cannot be analysed: ") + QString::fromStdString(Look.Fault));
    // The label's text is set in either case; only a fault makes it visible.
    Problem->setVisible(!Look.Fault.empty());
    QFile In(File);
    // A file that does not open just leaves out the first lines.
    if (In.open(QIODevice::ReadOnly | QIODevice::Text)) {
        Text += QStringLiteral("\n\nFirst lines:\n");
        QTextStream Lines(&In);
        // A line longer than 200 characters is split and its rest read as the next one, so a line
        // of 450 takes three of the six.
        for (int L = 0; L < PreviewLines && !Lines.atEnd(); ++L) Text += Lines.readLine(200) + QLatin1Char('\n');
    }
    Columns->setPlainText(Text);
    // Emitted last, when Look and the shown text already agree with the choices.
    emit Previewed();
}

}  // namespace parvelin
