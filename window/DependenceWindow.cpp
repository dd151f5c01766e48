/*
 * Shows a finished matrix as a plot of cells beside a table of its pairs, both built from the
 * record in Done, which the methods here only read. Pointing at a cell finds its pair through
 * Done.Record.Order, which maps a drawn row or column to a column's position. Clicking a cell
 * reads the file again in the background for that pair alone and opens its own results window. The
 * plot's mouse and resize events arrive through an event filter on the view's viewport.
 */
#include "window/DependenceWindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "plot/DependencePlot.h"
#include "plot/DependenceScene.h"
#include "run/ExactText.h"
#include "run/NumberText.h"
#include "run/ReplacingFile.h"
#include "window/ErrorBox.h"
#include "window/OnScreen.h"
#include "window/TableJobWording.h"
#include "window/PlotSaving.h"
#include "window/Remembered.h"

namespace parvelin {
namespace {

// A cell that sorts by its number, not its text; an empty cell sorts last.
class NumberItem : public QTableWidgetItem {
public:
    // The text is what the cell shows and Value is what it sorts by; NaN marks an empty cell.
    NumberItem(const std::string& Text, double Value) : QTableWidgetItem(QString::fromStdString(Text)), Value(Value) {}
    // The table calls this when it sorts. As numbers 9 comes before 10, which as text it would
    // not. A plain comparison with NaN is false both ways, which would make an empty cell equal to
    // every number and leave the sort without a consistent order; here NaN counts as greater than
    // any number, and two NaNs as equal.
    bool operator<(const QTableWidgetItem& Other) const override {
        const auto* Number = dynamic_cast<const NumberItem*>(&Other);
        if (Number == nullptr) return QTableWidgetItem::operator<(Other);
        if (std::isnan(Value)) return false;
        return std::isnan(Number->Value) || Value < Number->Value;
    }

private:
    double Value;
};

// A missing value gives a blank cell, so it cannot be mistaken for a 0. The cast to double affects
// only the sorting, as the text is made from the Real itself.
QTableWidgetItem* Cell(const std::optional<Real>& Value, std::string (*Form)(Real)) {
    if (!Value) return new NumberItem(std::string(), std::nan(""));
    return new NumberItem(Form(*Value), static_cast<double>(*Value));
}

// The measures as the results window shows them: the tool's text form.
std::string ValueForm(Real Value) { return RealToStr(Value, "."); }
std::string PForm(Real Value) { return ShortestDecimal(Value); }

}  // namespace

// Result is moved into Done, so Scene has to be built from Done and Asked, not from the parameter.
// Members are initialized in the order of their declaration, so both must stay declared before
// Scene.
DependenceWindow::DependenceWindow(const DependenceJobInputs& Inputs, DependenceJobResult Result, QWidget* Parent)
    : QWidget(Parent, Qt::Window),
      Asked(Inputs),
      Done(std::move(Result)),
      View(new QGraphicsView(this)),
      Table(new QTableWidget(this)),
      Status(new QLabel(this)),
      Scene(std::make_unique<DependenceScene>(
          DependencePlotOf(Done.Names.Names, Done.Names.AgainstNames, Asked.Request, Done.Record, false),
          QLocale::c())),
      PairJob(this) {
    const QString FileName = QFileInfo(QString::fromStdString(Inputs.Path)).fileName();
    setObjectName(QStringLiteral("dependenceWindow"));
    setWindowTitle(QStringLiteral("Parvelin — %1: dependence matrix of %2 columns")
                       .arg(FileName)
                       .arg(Done.Names.Names.size()));
    View->setObjectName(QStringLiteral("dependencePlot"));
    // The scene is resized to the viewport, so there is nothing to scroll to, and a scroll bar
    // would only take room from the plot.
    View->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    View->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    View->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    View->setRenderHint(QPainter::Antialiasing);
    View->setMinimumSize(480, 400);
    View->setScene(Scene.get());
    View->setMouseTracking(true);
    // Without tracking, the viewport gets mouse moves only while a button is held, and pointing at
    // a cell would show nothing.
    View->viewport()->setMouseTracking(true);
    // A graphics view receives its mouse events on the viewport, so the filter has to sit there
    // and not on the view.
    View->viewport()->installEventFilter(this);
    Table->setObjectName(QStringLiteral("dependencePairs"));
    Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Table->setSelectionBehavior(QAbstractItemView::SelectRows);
    Table->verticalHeader()->setVisible(false);
    Status->setObjectName(QStringLiteral("dependenceStatus"));
    Status->setWordWrap(true);
    Fill();

    auto* CopyButton = new QPushButton(QStringLiteral("Copy"), this);
    CopyButton->setObjectName(QStringLiteral("dependenceCopyButton"));
    auto* CsvButton = new QPushButton(QStringLiteral("Save CSV..."), this);
    CsvButton->setObjectName(QStringLiteral("dependenceCsvButton"));
    auto* PlotButton = new QPushButton(QStringLiteral("Save plot..."), this);
    PlotButton->setObjectName(QStringLiteral("dependencePlotButton"));
    connect(CopyButton, &QPushButton::clicked, this, [this] { QApplication::clipboard()->setText(TableText()); });
    connect(CsvButton, &QPushButton::clicked, this, [this] {
        const QString File = QFileDialog::getSaveFileName(this, QStringLiteral("Save the pairs"),
                                                          LastFolder(QStringLiteral("matrices")),
                                                          QStringLiteral("CSV (*.csv)"));
        // An empty name means that the user cancelled; the remembered folder then stays as it was.
        if (File.isEmpty()) return;
        RememberFolder(QStringLiteral("matrices"), File);
        SaveCsv(File);
    });
    connect(PlotButton, &QPushButton::clicked, this, [this] { SavePlotAs(*Scene, this); });
    auto* SaveAction = new QAction(QStringLiteral("Save plot..."), this);
    SaveAction->setShortcut(QKeySequence::Save);
    connect(SaveAction, &QAction::triggered, this, [this] { SavePlotAs(*Scene, this); });
    // The shortcut works only once the action belongs to a widget.
    addAction(SaveAction);

    auto* Buttons = new QHBoxLayout;
    Buttons->addStretch(1);
    for (QPushButton* Button : {CopyButton, CsvButton, PlotButton}) Buttons->addWidget(Button);
    auto* Right = new QVBoxLayout;
    Right->addWidget(Table, 1);
    Right->addLayout(Buttons);
    auto* Left = new QVBoxLayout;
    Left->addWidget(View, 1);
    Left->addWidget(Status);
    auto* Layout = new QHBoxLayout(this);
    Layout->addLayout(Left, 3);
    Layout->addLayout(Right, 2);
    Status->setText(QStringLiteral("Point at a cell to see its pair; click it for the pair's plot."));
    // Only a failure needs handling here: on success the delivery has already opened the pair's
    // window.
    connect(&PairJob, &BackgroundJob::Ended, this, [this](std::exception_ptr Failure) {
        if (Failure) ShowPlainError(this, TableJobMessage(Failure));
    });
    // On a screen with 1280 by 720 available the window becomes 1240 by 640; a large one gives
    // 1400 by 800.
    const QSize Room = screen()->availableGeometry().size() - QSize(40, 80);
    resize(std::min(1400, Room.width()), std::min(800, Room.height()));
}

DependenceWindow::~DependenceWindow() = default;

// One row per pair in the tool's order, sorted by the first adjusted
// p-value where a test ran, else by the first measure, best first.
void DependenceWindow::Fill() {
    const DependenceRequest& Request = Asked.Request;
    QStringList Header = {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("N")};
    // Positions in Request.Measures of the measures that have p-values. The local name hides the
    // function of the same name, hence the qualified call below. With two measures of which only
    // the first is tested, this holds just 0 and the table has seven columns: x, y, N, both
    // measures, one p and one q.
    std::vector<std::size_t> Tested;
    for (std::size_t M = 0; M < Request.Measures.size(); ++M) {
        Header << QString::fromLatin1(DependenceMeasureName(Request.Measures[M]));
        if (parvelin::Tested(Request, Request.Measures[M])) Tested.push_back(M);
    }
    for (const std::size_t M : Tested) Header << QStringLiteral("p(%1)").arg(DependenceMeasureName(Request.Measures[M]));
    for (const std::size_t M : Tested) Header << QStringLiteral("q(%1)").arg(DependenceMeasureName(Request.Measures[M]));
    const std::vector<DependencePair>& Pairs = Done.Record.Pairs;
    Table->setColumnCount(Header.size());
    Table->setHorizontalHeaderLabels(Header);
    Table->setRowCount(static_cast<int>(Pairs.size()));
    int Row = 0;
    // Index points into Pairs, while Row only counts the table's rows. The cells below must be
    // added in the order of the header.
    for (const std::size_t Index : Done.Record.Ranked) {
        const DependencePair& Pair = Pairs[Index];
        int Column = 0;
        Table->setItem(Row, Column++, new QTableWidgetItem(QString::fromStdString(Done.Names.Names[Pair.X])));
        Table->setItem(Row, Column++, new QTableWidgetItem(QString::fromStdString(PairYName(Done.Names, Pair))));
        Table->setItem(Row, Column++, new NumberItem(std::to_string(Pair.N), Pair.N));
        // A pair that was not computed keeps its row, with its names and N, but its measures stay
        // blank and its values are not read.
        for (std::size_t M = 0; M < Request.Measures.size(); ++M)
            Table->setItem(Row, Column++,
                           Cell(Pair.Computed ? std::optional<Real>(Pair.Values[M]) : std::nullopt, ValueForm));
        for (const std::size_t M : Tested)
            Table->setItem(Row, Column++, Cell(Pair.Computed ? Pair.PValues[M] : std::nullopt, PForm));
        // QValues can be shorter than the list of measures, so the position is checked before it
        // is used.
        for (const std::size_t M : Tested)
            Table->setItem(Row, Column++,
                           Cell(Pair.Computed && M < Pair.QValues.size() ? Pair.QValues[M] : std::nullopt, PForm));
        ++Row;
    }
    // Turned on only after the last item is set: with sorting on, setting an item can move its row
    // at once, and the rest of that pair's cells would land in another row.
    Table->setSortingEnabled(true);
    Table->horizontalHeader()->setSortIndicatorShown(true);
    Table->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    Table->resizeColumnsToContents();
}

// Follows the order of the record, however the user has sorted the table.
std::string DependenceWindow::Csv() const {
    std::string Text = PairCsvHeader(Asked.Request);
    for (const DependencePair& Pair : Done.Record.Pairs) Text += PairCsvRow(Done.Names, Asked.Request, Pair);
    return Text;
}

// Copies the table as it stands on the screen, in its current sort order, with tabs between cells
// so that it pastes into a spreadsheet. Fill puts an item in each cell, blank ones included, so
// item is not null here.
QString DependenceWindow::TableText() const {
    QString Text;
    for (int C = 0; C < Table->columnCount(); ++C)
        Text += (C == 0 ? QString() : QStringLiteral("\t")) + Table->horizontalHeaderItem(C)->text();
    Text += QLatin1Char('\n');
    for (int R = 0; R < Table->rowCount(); ++R) {
        for (int C = 0; C < Table->columnCount(); ++C)
            Text += (C == 0 ? QString() : QStringLiteral("\t")) + Table->item(R, C)->text();
        Text += QLatin1Char('\n');
    }
    return Text;
}

// Gives an empty text where a cell has no single pair to describe: on the diagonal, outside the
// matrix, or when the columns were set against a response.
QString DependenceWindow::CellText(int Row, int Column) const {
    const std::vector<int>& Order = Done.Record.Order;
    if (!Done.Names.AgainstNames.empty() || Row == Column || Row >= static_cast<int>(Order.size()) ||
        Column >= static_cast<int>(Order.size()))
        return QString();
    // The lookup takes the lower position as X, so a cell and its mirror image find the same pair.
    // With Order {2, 0, 1}, row 0 and column 2 stand for positions 2 and 1, which gives X 1 and Y
    // 2.
    const int X = std::min(Order[Row], Order[Column]);
    const int Y = std::max(Order[Row], Order[Column]);
    const auto Found = std::find_if(Done.Record.Pairs.begin(), Done.Record.Pairs.end(),
                                    [&](const DependencePair& P) { return P.X == X && P.Y == Y; });
    if (Found == Done.Record.Pairs.end()) return QString();
    const DependencePair& Pair = *Found;
    const DependenceRequest& Request = Asked.Request;
    QString Text = QStringLiteral("%1 × %2, N %3")
                       .arg(QString::fromStdString(Done.Names.Names[X]), QString::fromStdString(Done.Names.Names[Y]))
                       .arg(Pair.N);
    // Returns before the loop, so the values of a pair that was not computed are never shown.
    if (!Pair.Computed) return Text + QStringLiteral(": too few rows where both are present");
    for (std::size_t M = 0; M < Request.Measures.size(); ++M) {
        Text += QStringLiteral("; %1 %2").arg(DependenceMeasureName(Request.Measures[M]),
                                              QString::fromStdString(ValueForm(Pair.Values[M])));
        // The p and q values are optional, each on its own: a measure without a test shows its
        // value alone.
        if (Pair.PValues[M])
            Text += QStringLiteral(", p %1").arg(QString::fromStdString(ShortestDecimal(*Pair.PValues[M])));
        if (M < Pair.QValues.size() && Pair.QValues[M])
            Text += QStringLiteral(", q %1").arg(QString::fromStdString(ShortestDecimal(*Pair.QValues[M])));
    }
    return Text;
}

// A click is ignored while an earlier pair is still being computed, because PairJob takes one job
// at a time.
void DependenceWindow::OpenPair(int Row, int Column) {
    const std::vector<int>& Order = Done.Record.Order;
    if (!Done.Names.AgainstNames.empty() || Row == Column || PairJob.Running()) return;
    const DependenceRequest& Request = Asked.Request;
    const auto Has = [&](DependenceMeasure M) {
        return std::find(Request.Measures.begin(), Request.Measures.end(), M) != Request.Measures.end();
    };
    TableJobInputs Pair;
    Pair.Path = Asked.Path;
    Pair.Reading = Asked.Reading;
    // The rows where both are present, as the matrix took them for the pair.
    if (Asked.Pairwise) Pair.Reading.Missing = MissingRule::Omit;
    // Sources turns positions into the file's column numbers, which also work for a table without
    // names. With Order {2, 0, 1} and Sources {2, 4, 7}, row 0 and column 2 give positions 2 and
    // 1, so x is column 4 and y is column 7.
    Pair.XColumns = std::to_string(Done.Sources[std::min(Order[Row], Order[Column])]);
    Pair.YColumns = std::to_string(Done.Sources[std::max(Order[Row], Order[Column])]);
    AnalysisOptions& Options = Pair.Analysis;
    Options.Distance = Has(DependenceMeasure::Distance);
    Options.BiasCorrected = Has(DependenceMeasure::BiasCorrected);
    Options.Similarity = Has(DependenceMeasure::Similarity);
    // When the matrix held only Pearson's or Spearman's correlation, none of the three options is
    // set, so the distance correlation is computed to give the pair's window a measure.
    if (!Options.Distance && !Options.BiasCorrected && !Options.Similarity) Options.Distance = true;
    Options.Alpha = Request.Alpha;
    Options.SX = Request.SX;
    Options.SY = Request.SY;
    Options.Standardize = Request.Standardize;
    // The t and chi-square tests carry over. A permutation test does not: Test and the number of
    // permutations keep the defaults of AnalysisOptions.
    if (Request.Test != IndependenceTest::Permutation) Options.Test = Request.Test;
    Status->setText(QStringLiteral("Opening the pair..."));
    // The work uses only its copy of Pair, as this window may close while it runs; this is used in
    // the delivery alone. Progress is not passed on.
    PairJob.Start([this, Pair](const std::atomic<bool>& Stop, const BackgroundJob::Tell&) -> BackgroundJob::Delivery {
        const auto Result = std::make_shared<TableJobResult>(RunTableJob(Pair, Stop, [](const TableJobProgress&) {}));
        return [this, Pair, Result] {
            // Owned by this window's parent where there is one, so the pair stays open after the
            // matrix is closed.
            PairShown = new TableResultsWindow(Pair, *Result, parentWidget() ? parentWidget() : this);
            PairShown->setAttribute(Qt::WA_DeleteOnClose);
            PairShown->show();
            KeepOnScreen(*PairShown);
            PairShown->raise();
        };
    });
}

// Commit comes last, once the whole text is written. An OutputError from any of the steps is shown
// to the user; other exceptions go on to the caller.
void DependenceWindow::SaveCsv(const QString& File) {
    try {
        ReplacingFile Out(File.toStdString());
        Out.Write(Csv());
        Out.Commit();
    } catch (const OutputError& Failure) {
        ShowPlainError(this, QStringLiteral("Cannot write %1: %2").arg(File, QString::fromUtf8(Failure.what())));
    }
}

// The qualified name is needed: inside the class, plain SavePlot would find this method and not
// the function that draws the scene.
void DependenceWindow::SavePlot(const QString& File) { parvelin::SavePlot(*Scene, File, this); }

// At is in the viewport's coordinates, so it is mapped to the scene before the cell is looked up.
// Away from a pair only the tooltip goes; the status line keeps the last pair shown.
void DependenceWindow::Hover(const QPoint& At) {
    const auto Found = Scene->CellAt(View->mapToScene(At));
    const QString Text = Found ? CellText(Found->first, Found->second) : QString();
    if (Text.isEmpty()) {
        QToolTip::hideText();
        return;
    }
    Status->setText(Text);
    QToolTip::showText(View->viewport()->mapToGlobal(At), Text, View->viewport());
}

bool DependenceWindow::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == View->viewport()) {
        // Laying the scene out at the viewport's new size keeps the drawn cells and the positions
        // that CellAt looks up in step with what is seen.
        if (Event->type() == QEvent::Resize) Scene->Resize(View->viewport()->size());
        if (Event->type() == QEvent::MouseMove) Hover(static_cast<QMouseEvent*>(Event)->position().toPoint());
        if (Event->type() == QEvent::MouseButtonRelease) {
            const auto Found = Scene->CellAt(View->mapToScene(static_cast<QMouseEvent*>(Event)->position().toPoint()));
            if (Found) OpenPair(Found->first, Found->second);
        }
    }
    // No event is consumed: the base class returns false, so the view still handles each one
    // itself.
    return QWidget::eventFilter(Watched, Event);
}

}  // namespace parvelin
