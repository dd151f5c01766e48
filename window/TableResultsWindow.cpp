/*
 * Turns the inputs and result of one finished table analysis into a text block and a plot, side by
 * side. The helpers in the unnamed namespace convert the records to strings or to a PlotRecord,
 * and the constructor uses them once, so the window keeps no reference to the job. After that the
 * plot changes only in size, when the event filter passes the viewport's new size to the scene.
 * Saving works on that same scene.
 */
#include "window/TableResultsWindow.h"

#include <QAction>
#include <QEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLocale>
#include <QPlainTextEdit>
#include <QScreen>
#include <algorithm>
#include <string>

#include "plot/SampleScene.h"
#include "run/NumberText.h"
#include "table/SampleColumns.h"
#include "window/PlotSaving.h"

namespace parvelin {
namespace {

// Drops the folders, so "/data/a.csv" gives "a.csv" for the window and plot titles; the text block
// shows the whole path.
QString FileName(const TableJobInputs& Inputs) { return QFileInfo(QString::fromStdString(Inputs.Path)).fileName(); }

// Why a measure is 0 by the variance guard although the side is not
// constant, in the terms of the dialog's fields.
std::string NoteText(const AnalysisNote& Note) {
    const std::string Name = Note.Variable == 0 ? "X" : "Y";
    const std::string Field = Note.Variable == 0 ? "sx" : "sy";
    // Every cause shares this opening up to the colon, and each case below completes the sentence.
    // Numbers are written with "." whatever the user's locale.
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
        // Both fitted cases share one sentence and differ only in direction. Neither suggests
        // another scale, because the fit has already searched for one.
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
    // A cause without a case of its own gets the closing sentence about units.
    default:
        break;
    }
    return Said + "its units are probably too small; divide each coordinate by its standard deviation first";
}

// "name: value" lines in the tool's names and its "." form, the p-values
// after the measures, then the notes of their zeros.
QString ValuesText(const TableJobInputs& Inputs, const TableJobResult& Result) {
    const AnalysisRecord& Record = Result.Record;
    std::string Text = "file: " + Inputs.Path + "\nX: " + ColumnsShown(Result.XNames, Inputs.XColumns) +
                       "\nY: " + ColumnsShown(Result.YNames, Inputs.YColumns) +
                       "\nN: " + std::to_string(Record.Sample.N()) + "\n";
    // Under Omit the line appears even when the count is 0; under another rule it is absent, so a
    // reader can tell the two apart.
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

// The name of a side's first column, its axis title.
std::string FirstName(const std::vector<std::string>& Names, const std::string& Chosen) {
    // Without a comma find gives npos and substr keeps the whole text. A choice of "3,5" is cut to
    // "3" and shown as "column 3".
    if (Names.empty()) return ColumnsShown({}, Chosen.substr(0, Chosen.find(',')));
    // Only the first name is passed on, so a blank name further along does not matter: {"height",
    // ""} gives "height", while {"", "width"} chosen as "2,3" gives "column 2 (no name)".
    return ColumnsShown({Names.front()}, Chosen.substr(0, Chosen.find(',')));
}

// The first coordinate of each side: a plot has one axis a side.
PlotRecord PlotOf(const TableJobInputs& Inputs, const TableJobResult& Result) {
    const RunSample& Analysed = Result.Record.Sample;
    PlotRecord Plot;
    Plot.Title = FileName(Inputs).toStdString();
    Plot.XName = FirstName(Result.XNames, Inputs.XColumns);
    Plot.YName = FirstName(Result.YNames, Inputs.YColumns);
    // One side with several coordinates is enough to add the note, which then names both axes.
    if (Analysed.X.P() > 1 || Analysed.Y.P() > 1)
        Plot.Title += " — first coordinates: X " + Plot.XName + ", Y " + Plot.YName;
    Plot.Sample.X = SampleMatrix(Analysed.N(), 1);
    Plot.Sample.Y = SampleMatrix(Analysed.N(), 1);
    // Rows and columns count from 1, so the loop includes N.
    for (int I = 1; I <= Analysed.N(); ++I) {
        Plot.Sample.X(I, 1) = Analysed.X(I, 1);
        Plot.Sample.Y(I, 1) = Analysed.Y(I, 1);
    }
    // The measures are taken over from the analysis, not computed again from the single
    // coordinates drawn here.
    Plot.Measures = Result.Record.Results;
    return Plot;
}

}  // namespace

std::string ColumnsShown(const std::vector<std::string>& Names, const std::string& Chosen) {
    // One blank name rejects the whole list: {"a", "b"} gives "a, b", but {"a", ""} chosen as
    // "1,2" falls through and gives "1,2".
    if (!Names.empty() && std::none_of(Names.begin(), Names.end(), [](const std::string& N) { return N.empty(); })) {
        std::string Text;
        for (const std::string& Name : Names) Text += (Text.empty() ? "" : ", ") + Name;
        return Text;
    }
    const bool OneNumber = !Chosen.empty() && Chosen.find_first_not_of("0123456789") == std::string::npos;
    if (!OneNumber) return Chosen;
    // An empty list and a blank name read differently: for the choice "1", {} gives "column 1" and
    // {""} gives "column 1 (no name)".
    return "column " + Chosen + (Names.empty() ? "" : " (no name)");
}

TableResultsWindow::TableResultsWindow(const TableJobInputs& Inputs, const TableJobResult& Result, QWidget* Parent)
    : QWidget(Parent, Qt::Window),
      Values(new QPlainTextEdit(this)),
      View(new QGraphicsView(this)),
      Scene(std::make_unique<SampleScene>(PlotOf(Inputs, Result), QLocale::c())) {
    setObjectName(QStringLiteral("tableResultsWindow"));
    // The three texts go into one arg call, which replaces the markers in a single pass, so a "%2"
    // within a file name stays as it is.
    setWindowTitle(QStringLiteral("Parvelin — %1: X %2, Y %3")
                       .arg(FileName(Inputs), QString::fromStdString(ColumnsShown(Result.XNames, Inputs.XColumns)),
                            QString::fromStdString(ColumnsShown(Result.YNames, Inputs.YColumns))));
    Values->setObjectName(QStringLiteral("tableResultsText"));
    Values->setReadOnly(true);
    // Has to follow setReadOnly, which sets the interaction flags itself and would overwrite
    // these.
    Values->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Values->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    Values->setPlainText(ValuesText(Inputs, Result));
    View->setObjectName(QStringLiteral("tableResultsPlot"));
    // The scene is sized to the viewport, and a scroll bar appearing would shrink the viewport and
    // set off another resize.
    View->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    View->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    View->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    View->setRenderHint(QPainter::Antialiasing);
    View->setMinimumSize(480, 360);
    // The view does not take ownership; the scene belongs to the unique_ptr member.
    View->setScene(Scene.get());
    // The plot follows its own view's size, which the layout sets only after
    // the window has its own.
    View->viewport()->installEventFilter(this);
    auto* SaveAction = new QAction(QStringLiteral("Save plot..."), this);
    SaveAction->setShortcut(QKeySequence::Save);
    connect(SaveAction, &QAction::triggered, this, [this] { SavePlotAs(*Scene, this); });
    addAction(SaveAction);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* Layout = new QHBoxLayout(this);
    Layout->addWidget(Values, 1);
    Layout->addWidget(View, 2);
    // Keeps a margin of 40 by 80 pixels on a small screen: an available area of 1024 by 768 leaves
    // 984 by 688, so the window opens at 984 by 600.
    const QSize Room = screen()->availableGeometry().size() - QSize(40, 80);
    resize(std::min(1100, Room.width()), std::min(600, Room.height()));
}

// Defined here because the header only declares SampleScene, and unique_ptr needs the complete
// type to delete it.
TableResultsWindow::~TableResultsWindow() = default;

QString TableResultsWindow::Text() const { return Values->toPlainText(); }

QStringList TableResultsWindow::Caption() const { return Scene->Caption(); }

void TableResultsWindow::Save(const QString& File) { SavePlot(*Scene, File, this); }

bool TableResultsWindow::eventFilter(QObject* Watched, QEvent* Event) {
    // A resize event arrives after the viewport has taken its new size, so size() is already
    // current. The event is not consumed here, and the viewport still handles it.
    if (Watched == View->viewport() && Event->type() == QEvent::Resize) Scene->Resize(View->viewport()->size());
    return QWidget::eventFilter(Watched, Event);
}

}  // namespace parvelin
