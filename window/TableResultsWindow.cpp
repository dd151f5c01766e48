#include "window/TableResultsWindow.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLocale>
#include <QPlainTextEdit>
#include <string>

#include "run/NumberText.h"
#include "plot/SampleScene.h"
#include "table/SampleColumns.h"

namespace parvelin {
namespace {

std::string Joined(const std::vector<std::string>& Names, const std::string& Columns) {
    if (Names.empty()) return Columns;
    std::string Text;
    for (const std::string& Name : Names) Text += (Text.empty() ? "" : ", ") + Name;
    return Text;
}

// Why a measure is 0 by the variance guard although the side is not
// constant, in the terms of the dialog's fields.
std::string NoteText(const AnalysisNote& Note) {
    const std::string Name = Note.Variable == 0 ? "X" : "Y";
    const std::string Field = Note.Variable == 0 ? "sx" : "sy";
    std::string Said = std::string(QuantityName(Note.Measure)) + " is 0 because the " + NameOf(Note.Variance) +
                       " variance of " + Name + ", " + RealToStr(Note.Value, ".") + ", is below the threshold " +
                       RealToStr(Note.Threshold, ".") + ", although " + Name + " is not constant: ";
    switch (Note.Cause) {
    case NoteCause::FewRows:
        return Said + "the similarity measure's centring leaves nothing to compare with fewer than 4 observations";
    case NoteCause::AlphaZero:
        return Said + "with Alpha 0 every pair of observations is nearly equally similar";
    case NoteCause::FarBelowFittedScale:
    case NoteCause::FarAboveFittedScale:
    {
        const bool Small = Note.Cause == NoteCause::FarBelowFittedScale;
        return Said + "its distances are far " + (Small ? "below" : "above") + " the fitted scale " + Field + " = " +
               RealToStr(Note.Scale, ".") +
               (Small ? ", so every similarity is nearly 1" : ", so nearly every similarity is 0") +
               "; the fit found no scale at which X and Y depend on each other, as for independent samples";
    }
    case NoteCause::FarBelowScale:
        return Said + "its distances are far below the scale, so every similarity is nearly 1; a smaller " + Field +
               " or \"Fit sx and sy\" finds a scale that tells its observations apart";
    case NoteCause::FarAboveScale:
        return Said + "its distances are far above the scale, so nearly every similarity is 0; a larger " + Field +
               " or \"Fit sx and sy\" finds a scale that tells its observations apart";
    default:
        break;
    }
    return Said + "its units are probably too small; divide each coordinate by its standard deviation first";
}

// "name: value" lines in the tool's names and its "." form, the p-values
// after the measures, then the notes of their zeros.
QString ValuesText(const TableJobInputs& Inputs, const TableJobResult& Result) {
    const AnalysisRecord& Record = Result.Record;
    std::string Text = "file: " + Inputs.Path + "\nX: " + Joined(Result.XNames, Inputs.XColumns) +
                       "\nY: " + Joined(Result.YNames, Inputs.YColumns) +
                       "\nN: " + std::to_string(Record.Sample.N()) + "\n";
    if (Inputs.Reading.Missing == MissingRule::Omit)
        Text += "rows left out: " + std::to_string(Result.RowsOmitted) + "\n";
    for (const Reading& R : Record.Results)
        Text += std::string(QuantityName(R.What)) + ": " + RealToStr(R.Value, ".") + "\n";
    if (Record.Permutations) {
        Text += "permutations: " + std::to_string(Record.Permutations->Permutations) + "\n";
        for (const PValue& P : Record.Permutations->PValues)
            Text += "p(" + std::string(QuantityName(P.What)) + "): " + RealToStr(P.Value, ".") + "\n";
    }
    for (const AnalysisNote& Note : Result.Notes) Text += "note: " + NoteText(Note) + "\n";
    return QString::fromStdString(Text);
}

// The first coordinate of each side: a plot has one axis a side.
PlotRecord PlotOf(const TableJobInputs& Inputs, const TableJobResult& Result) {
    const RunSample& Analysed = Result.Record.Sample;
    PlotRecord Plot;
    Plot.Title = QFileInfo(QString::fromStdString(Inputs.Path)).fileName().toStdString();
    if (Analysed.X.P() > 1 || Analysed.Y.P() > 1) {
        const auto First = [](const std::vector<std::string>& Names) {
            return Names.empty() ? std::string("column 1") : Names.front();
        };
        Plot.Title += " — first coordinates: X " + First(Result.XNames) + ", Y " + First(Result.YNames);
    }
    Plot.Sample.X = SampleMatrix(Analysed.N(), 1);
    Plot.Sample.Y = SampleMatrix(Analysed.N(), 1);
    for (int I = 1; I <= Analysed.N(); ++I) {
        Plot.Sample.X(I, 1) = Analysed.X(I, 1);
        Plot.Sample.Y(I, 1) = Analysed.Y(I, 1);
    }
    Plot.Measures = Result.Record.Results;
    return Plot;
}

}  // namespace

TableResultsWindow::TableResultsWindow(const TableJobInputs& Inputs, const TableJobResult& Result, QWidget* Parent)
    : QWidget(Parent, Qt::Window),
      Values(new QPlainTextEdit(this)),
      View(new QGraphicsView(this)),
      Scene(std::make_unique<SampleScene>(PlotOf(Inputs, Result), QLocale::system())) {
    setObjectName(QStringLiteral("tableResultsWindow"));
    setWindowTitle(QStringLiteral("Parvelin — ") + QFileInfo(QString::fromStdString(Inputs.Path)).fileName());
    Values->setObjectName(QStringLiteral("tableResultsText"));
    Values->setReadOnly(true);
    Values->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Values->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    Values->setPlainText(ValuesText(Inputs, Result));
    View->setObjectName(QStringLiteral("tableResultsPlot"));
    View->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    View->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    View->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    View->setRenderHint(QPainter::Antialiasing);
    View->setScene(Scene.get());
    auto* Layout = new QHBoxLayout(this);
    Layout->addWidget(Values, 1);
    Layout->addWidget(View, 2);
    resize(1100, 600);
}

TableResultsWindow::~TableResultsWindow() = default;

QString TableResultsWindow::Text() const { return Values->toPlainText(); }

QStringList TableResultsWindow::Caption() const { return Scene->Caption(); }

void TableResultsWindow::resizeEvent(QResizeEvent* Event) {
    QWidget::resizeEvent(Event);
    Scene->Resize(View->viewport()->size());
}

}  // namespace parvelin
