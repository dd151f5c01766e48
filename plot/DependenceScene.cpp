/*
 * Draws a DependencePlot as plain scene items at a given pixel size. Resize is the one entry to
 * drawing: it empties the scene, writes the title and hands the area below it to Heatmap, Bars or
 * Horseshoe, each of which works out its own layout from that area. Heatmap also records where its
 * cells lie, which CellAt later uses to turn a point into a row and column. All three scale values
 * through ValueTicks, so colours, bars and points agree with the tick labels.
 */
#include "plot/DependenceScene.h"

#include <QFontMetricsF>
#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QImage>
#include <QLinearGradient>
#include <QPainterPath>
#include <QPen>
#include <algorithm>
#include <cmath>

#include "plot/AxisTicks.h"
#include "plot/ChartParts.h"
#include "plot/PointColours.h"

namespace parvelin {
namespace {

constexpr double Margin = 10;
constexpr int LabelPixels = 11;
const QColor Diagonal(235, 235, 235);
const QColor Absent(255, 255, 255);
const QColor Mark(220, 30, 30);

// The range the colours span: the values', holding 0 and, for a measure
// below 1, up to 1, so that two heatmaps of one measure compare.
AxisTicks ValueTicks(const std::vector<std::optional<double>>& Values) {
    // Starting both ends at 0 keeps 0 in the range, and gives a usable range even when no value is
    // present. Values from 0.1 to 0.6 get the range 0 to 1; once a value is negative, the top is
    // the largest value or 0.
    double Low = 0, High = 0;
    for (const std::optional<double>& V : Values)
        if (V) {
            Low = std::min(Low, *V);
            High = std::max(High, *V);
        }
    return TicksFor(Low, std::max(High, Low < 0 ? High : 1.0));
}

QString Label(const AxisTicks& Ticks, double Value, const QLocale& Locale) {
    return Locale.toString(Value, Ticks.Form, Ticks.Precision);
}

// Every how many names one is written, so that the shown ones keep apart.
int NameStride(double Cell) { return std::max(1, static_cast<int>(std::ceil((LabelPixels + 2) / Cell))); }

// Measured in the font the names are drawn in; the callers cap the result, and Elided shortens the
// names that do not fit.
double LongestName(const std::vector<std::string>& Names) {
    const QFontMetricsF Metrics(PlotFont(LabelPixels));
    double Longest = 0;
    for (const std::string& Name : Names)
        Longest = std::max(Longest, Metrics.horizontalAdvance(QString::fromStdString(Name)));
    return Longest;
}

QString Elided(const std::string& Name, double Width) {
    return QFontMetricsF(PlotFont(LabelPixels)).elidedText(QString::fromStdString(Name), Qt::ElideRight, Width);
}

}  // namespace

// The scene keeps its own copy of the plot, because each Resize draws from it again. Labels leave
// out the separator between thousands.
DependenceScene::DependenceScene(const DependencePlot& Plot, const QLocale& Locale) : Shown(Plot), Numbers(Locale) {
    Numbers.setNumberOptions(QLocale::OmitGroupSeparator);
    setBackgroundBrush(Qt::white);
    Resize(QSizeF(800, 600));
}

void DependenceScene::Resize(const QSizeF& Size) {
    // This deletes every item, so no pointer to one may be kept across a resize. HeatCells is
    // emptied with them and stays empty unless Heatmap sets it again, which is how CellAt knows
    // that there are no cells.
    clear();
    HeatCells = QRectF();
    setSceneRect(QRectF(QPointF(0, 0), Size));
    QGraphicsSimpleTextItem* Title = addSimpleText(QString::fromStdString(Shown.Title), PlotFont(15, true));
    Title->setPos(Margin, Margin);
    const double Top = Margin + Title->boundingRect().height() + Margin;
    const QRectF Area(Margin, Top, Size.width() - 2 * Margin, Size.height() - Top - Margin);
    if (Shown.Shown == DependencePlot::Kind::Heatmap) return Heatmap(Area);
    if (Shown.Shown == DependencePlot::Kind::Bars) return Bars(Area);
    Horseshoe(Area);
}

std::optional<std::pair<int, int>> DependenceScene::CellAt(const QPointF& Point) const {
    const int N = static_cast<int>(Shown.Names.size());
    if (HeatCells.isEmpty() || N == 0 || !HeatCells.contains(Point)) return std::nullopt;
    // The cells form a square, so its width serves for rows as well as columns. With 3 columns
    // over 300 pixels an offset of 150 gives 1.5 and so cell 1. The far edge still counts as
    // inside: an offset of 300 gives 3, which the clamp brings back to 2.
    const auto Index = [&](double Offset) { return std::clamp(static_cast<int>(Offset / HeatCells.width() * N), 0, N - 1); };
    return std::make_pair(Index(Point.y() - HeatCells.top()), Index(Point.x() - HeatCells.left()));
}

void DependenceScene::Heatmap(const QRectF& Area) {
    const int N = static_cast<int>(Shown.Names.size());
    // Names get the room the longest one needs plus a gap, but at most 140 pixels or a fifth of
    // the width, so that long names cannot squeeze out the matrix.
    const double NameWidth = std::min(LongestName(Shown.Names) + 8, std::min(140.0, Area.width() / 5));
    const double BarWidth = 80;
    // The largest square that leaves room for the names on the left, the colour bar on the right
    // and the same names, turned, underneath. The floor of 10 keeps the size positive in a very
    // small window.
    const double Side =
        std::max(10.0, std::min(Area.width() - NameWidth - BarWidth - Margin, Area.height() - NameWidth));
    // The matrix, its names and its bar centred across.
    const double Left = Area.left() + std::max(0.0, (Area.width() - NameWidth - Side - BarWidth - Margin) / 2);
    const QRectF Cells(Left + NameWidth, Area.top(), Side, Side);
    const double Cell = Side / N;
    HeatCells = Cells;
    const AxisTicks Ticks = ValueTicks(Shown.Values);
    const auto Colour = [&](double V) { return HeightColour((V - Ticks.Min) / (Ticks.Max - Ticks.Min)); };

    // One pixel per cell, scaled up as a single item below, so the number of items does not grow
    // with the number of cells. The column is the pixel's x and the row its y.
    QImage Image(N, N, QImage::Format_RGB32);
    for (int Row = 0; Row < N; ++Row)
        for (int Column = 0; Column < N; ++Column) {
            const std::optional<double>& V = Shown.Values[static_cast<std::size_t>(Row) * N + Column];
            Image.setPixelColor(Column, Row, Row == Column ? Diagonal : V ? Colour(*V) : Absent);
        }
    QGraphicsPixmapItem* Map = addPixmap(QPixmap::fromImage(Image));
    // Scaling without smoothing keeps the cells' edges sharp instead of blending neighbouring
    // colours.
    Map->setTransformationMode(Qt::FastTransformation);
    Map->setScale(Cell);
    Map->setPos(Cells.topLeft());

    // The pairs below 0.05 after adjustment: a dot in each such cell.
    QPainterPath Dots;
    // A third of the cell across, within 1 to 6 pixels: a cell of 12 gets a dot of 4, a cell of 30
    // one of 6. All dots share one path and so one item.
    const double Dot = std::clamp(Cell / 3, 1.0, 6.0);
    for (int Row = 0; Row < N; ++Row)
        for (int Column = 0; Column < N; ++Column)
            if (Shown.Marked[static_cast<std::size_t>(Row) * N + Column])
                Dots.addEllipse(QPointF(Cells.left() + (Column + 0.5) * Cell, Cells.top() + (Row + 0.5) * Cell),
                                Dot / 2, Dot / 2);
    if (!Dots.isEmpty()) addPath(Dots, Qt::NoPen, Mark);

    // With cells 4 pixels wide, 13 / 4 = 3.25 rounds up to 4, so names 0, 4, 8 and so on are
    // written. Cells of 13 pixels or more show every name.
    const int Stride = NameStride(Cell);
    const QFont Font = PlotFont(LabelPixels);
    for (int K = 0; K < N; K += Stride) {
        QGraphicsSimpleTextItem* Left = addSimpleText(Elided(Shown.Names[K], NameWidth - 6), Font);
        const QRectF Box = Left->boundingRect();
        Left->setPos(Cells.left() - 4 - Box.width(), Cells.top() + (K + 0.5) * Cell - Box.height() / 2);
        QGraphicsSimpleTextItem* Below = addSimpleText(Elided(Shown.Names[K], NameWidth - 6), Font);
        // Turned clockwise about its origin, the text runs downwards and its height reaches to the
        // left of that origin. Half the height is therefore added, not subtracted, to centre it
        // under the column.
        Below->setRotation(90);
        Below->setPos(Cells.left() + (K + 0.5) * Cell + Box.height() / 2, Cells.bottom() + 4);
    }

    // The colour bar beside the matrix, its ticks on its right.
    const QRectF Bar(Cells.right() + Margin + 6, Cells.top(), 14, Side);
    // From bottom to top, so that the colours rise with the tick values beside them.
    QLinearGradient Gradient(Bar.bottomLeft(), Bar.topLeft());
    Gradient.setStops(HeightStops());
    addRect(Bar, QPen(Qt::black, 0.5), Gradient);
    for (int K = 0; K < Ticks.Count; ++K) {
        // Computed from the tick's number rather than by adding up steps, so that rounding errors
        // do not accumulate.
        const double Value = Ticks.Min + K * Ticks.Step;
        const double Y = Bar.bottom() - (Value - Ticks.Min) / (Ticks.Max - Ticks.Min) * Bar.height();
        addLine(Bar.right(), Y, Bar.right() + 4, Y, QPen(Qt::black, 0.5));
        QGraphicsSimpleTextItem* Text = addSimpleText(Label(Ticks, Value, Numbers), Font);
        Text->setPos(Bar.right() + 6, Y - Text->boundingRect().height() / 2);
    }
    QGraphicsSimpleTextItem* Name = addSimpleText(QString::fromStdString(Shown.Measure), Font);
    Name->setPos(Bar.left(), Bar.bottom() + 4);
    if (Shown.Tested) {
        QGraphicsSimpleTextItem* Key = addSimpleText(QStringLiteral("● q < 0.05"), Font);
        Key->setBrush(Mark);
        Key->setPos(Bar.left(), Bar.bottom() + 8 + Name->boundingRect().height());
    }
}

void DependenceScene::Bars(const QRectF& Area) {
    const int N = static_cast<int>(Shown.Names.size());
    if (N == 0) return;
    const QFont Font = PlotFont(LabelPixels);
    const double NameWidth = std::min(LongestName(Shown.Names) + 8, std::min(160.0, Area.width() / 4));
    // Holds the tick labels, 5 pixels below the axis, and the caption, 20 pixels below it.
    const double AxisHeight = 36;
    const QRectF Plot(Area.left() + NameWidth, Area.top(), Area.width() - NameWidth - Margin,
                      Area.height() - AxisHeight);
    const AxisTicks Ticks = ValueTicks(Shown.Values);
    const double Row = Plot.height() / N;
    const auto X = [&](double V) { return Plot.left() + (V - Ticks.Min) / (Ticks.Max - Ticks.Min) * Plot.width(); };
    const int Stride = NameStride(Row);
    for (int K = 0; K < N; ++K) {
        const double V = Shown.Values[K].value_or(0);
        // Each bar runs between 0 and its value, to the left for a negative one; min and max keep
        // the box's width from becoming negative. It takes the middle 70 percent of its row: in a
        // row of 20 pixels, from 3 to 17.
        const QRectF Box(QPointF(X(std::min(0.0, V)), Plot.top() + (K + 0.15) * Row),
                         QPointF(X(std::max(0.0, V)), Plot.top() + (K + 0.85) * Row));
        addRect(Box, Qt::NoPen, Shown.Marked[K] ? PointColour() : QColor(160, 185, 220));
        // Every bar is drawn, but where rows are too low for text only each Stride-th is named.
        if (K % Stride != 0) continue;
        QGraphicsSimpleTextItem* Name = addSimpleText(Elided(Shown.Names[K], NameWidth - 6), Font);
        Name->setPos(Plot.left() - 4 - Name->boundingRect().width(),
                     Plot.top() + (K + 0.5) * Row - Name->boundingRect().height() / 2);
    }
    addLine(Plot.left(), Plot.bottom(), Plot.right(), Plot.bottom(), QPen(Qt::black, 0.5));
    for (int K = 0; K < Ticks.Count; ++K) {
        const double Value = Ticks.Min + K * Ticks.Step;
        addLine(X(Value), Plot.bottom(), X(Value), Plot.bottom() + 4, QPen(Qt::black, 0.5));
        QGraphicsSimpleTextItem* Text = addSimpleText(Label(Ticks, Value, Numbers), Font);
        Text->setPos(X(Value) - Text->boundingRect().width() / 2, Plot.bottom() + 5);
    }
    QString Caption = QString::fromStdString(Shown.Measure);
    if (Shown.Tested) Caption += QStringLiteral("; dark: q < 0.05");
    QGraphicsSimpleTextItem* Name = addSimpleText(Caption, Font);
    Name->setPos(Plot.center().x() - Name->boundingRect().width() / 2, Plot.bottom() + 20);
}

void DependenceScene::Horseshoe(const QRectF& Area) {
    const QFont Font = PlotFont(LabelPixels);
    // Room on the left for the value labels and below for the tick labels and caption.
    const double AxisSpace = 44;
    const double Side = std::max(10.0, std::min(Area.width() - AxisSpace, Area.height() - AxisSpace));
    const QRectF Plot(Area.left() + AxisSpace, Area.top(), Side, Side);
    const AxisTicks XTicks = TicksFor(0, 1);
    std::vector<std::optional<double>> Values(Shown.Values.begin(), Shown.Values.end());
    const AxisTicks YTicks = ValueTicks(Values);
    // Maps a pair to scene pixels; y is measured up from the bottom, as scene coordinates grow
    // downwards.
    const auto At = [&](double R, double V) {
        return QPointF(Plot.left() + R * Plot.width(),
                       Plot.bottom() - (V - YTicks.Min) / (YTicks.Max - YTicks.Min) * Plot.height());
    };
    addRect(Plot, QPen(Qt::black, 0.5));
    QPainterPath Plain, Marked;
    // AbsPearson, Marked and Values are read with one index and must be equally long, with a value
    // in each entry. Gathering the points in two paths makes two items of them, however many pairs
    // there are, and the marked ones, added second, lie on top.
    for (std::size_t K = 0; K < Shown.AbsPearson.size(); ++K)
        (Shown.Marked[K] ? Marked : Plain).addEllipse(At(Shown.AbsPearson[K], *Values[K]), 2, 2);
    addPath(Plain, Qt::NoPen, QColor(31, 90, 170, 120));
    addPath(Marked, Qt::NoPen, QColor(220, 30, 30, 160));
    for (int K = 0; K < XTicks.Count; ++K) {
        const double V = XTicks.Min + K * XTicks.Step;
        QGraphicsSimpleTextItem* Text = addSimpleText(Label(XTicks, V, Numbers), Font);
        // Only the x of the mapped point is used here, and only the y for the labels of the other
        // axis.
        Text->setPos(At(V, YTicks.Min).x() - Text->boundingRect().width() / 2, Plot.bottom() + 4);
    }
    for (int K = 0; K < YTicks.Count; ++K) {
        const double V = YTicks.Min + K * YTicks.Step;
        QGraphicsSimpleTextItem* Text = addSimpleText(Label(YTicks, V, Numbers), Font);
        Text->setPos(Plot.left() - 4 - Text->boundingRect().width(), At(0, V).y() - Text->boundingRect().height() / 2);
    }
    QString Caption =
        QStringLiteral("|pearson| across, ") + QString::fromStdString(Shown.Measure) + QStringLiteral(" up");
    if (Shown.Tested) Caption += QStringLiteral("; red: q < 0.05");
    QGraphicsSimpleTextItem* Name = addSimpleText(Caption, Font);
    Name->setPos(Plot.center().x() - Name->boundingRect().width() / 2, Plot.bottom() + 22);
}

}  // namespace parvelin
