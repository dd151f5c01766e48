#include "plot/SamplePanels.h"

#include <QAreaSeries>
#include <QChart>
#include <QLineSeries>
#include <QLinearGradient>
#include <QScatterSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "plot/AxisTicks.h"
#include "plot/ChartParts.h"
#include "plot/PointColours.h"

namespace parvelin {
namespace {

// Small enough that the 2000 points of the X-shape stay apart where the
// lines cross, large enough to show a single point.
constexpr double MarkerSize = 5;
constexpr double ColourBarWidth = 130;

using Column = std::vector<double>;

Column ColumnOf(const SampleMatrix& M, int K) {
    Column Values(static_cast<std::size_t>(M.N()));
    for (int I = 1; I <= M.N(); ++I) Values[I - 1] = static_cast<double>(M(I, K));
    return Values;
}

AxisTicks TicksOf(const Column& Values) {
    const auto [Low, High] = std::minmax_element(Values.begin(), Values.end());
    return TicksFor(*Low, *High);
}

// Where each value lies between the least and the greatest, from 0 to 1.
Column Positions(const Column& Values) {
    const auto [Low, High] = std::minmax_element(Values.begin(), Values.end());
    const double Span = *High - *Low;
    Column Result(Values.size(), 0.5);
    if (Span > 0)
        for (std::size_t I = 0; I < Values.size(); ++I) Result[I] = (Values[I] - *Low) / Span;
    return Result;
}

// Colours: none for the one colour of a plain scatter, else one per point.
QChart* Scatter(const Column& Xs, const Column& Ys, const std::vector<QColor>& Colours, const QString& XTitle,
                const QString& YTitle, const PanelStyle& Style) {
    QChart* Chart = NewChart(Style);
    auto* Series = new QScatterSeries;
    Series->setMarkerShape(QScatterSeries::MarkerShapeCircle);
    Series->setMarkerSize(MarkerSize);
    Series->setBorderColor(Qt::transparent);
    Series->setColor(PointColour());
    QList<QPointF> Points;
    Points.reserve(static_cast<qsizetype>(Xs.size()));
    for (std::size_t I = 0; I < Xs.size(); ++I) Points.append(QPointF(Xs[I], Ys[I]));
    Series->replace(Points);
    QHash<int, QHash<QXYSeries::PointConfiguration, QVariant>> PerPoint;
    for (std::size_t I = 0; I < Colours.size(); ++I)
        PerPoint[static_cast<int>(I)][QXYSeries::PointConfiguration::Color] = Colours[I];
    Series->setPointsConfiguration(PerPoint);
    Chart->addSeries(Series);
    Attach(Chart, Series, NewAxis(TicksOf(Xs), XTitle, Style), Qt::AlignBottom);
    Attach(Chart, Series, NewAxis(TicksOf(Ys), YTitle, Style), Qt::AlignLeft);
    return Chart;
}

// A bar filled with the height colours from the bottom of its axis to the
// top: the points are coloured by their place on the same axis.
QChart* ColourBar(const AxisTicks& Ticks, const QString& Title, const PanelStyle& Style) {
    QChart* Chart = NewChart(Style);
    auto* Upper = new QLineSeries(Chart);
    auto* Lower = new QLineSeries(Chart);
    Upper->append({QPointF(0, Ticks.Max), QPointF(1, Ticks.Max)});
    Lower->append({QPointF(0, Ticks.Min), QPointF(1, Ticks.Min)});
    auto* Bar = new QAreaSeries(Upper, Lower);
    QLinearGradient Colours(QPointF(0, 1), QPointF(0, 0));
    Colours.setCoordinateMode(QGradient::ObjectBoundingMode);
    Colours.setStops(HeightStops());
    Bar->setBrush(Colours);
    Bar->setPen(Qt::NoPen);
    Chart->addSeries(Bar);
    auto* Across = new QValueAxis;
    Across->setRange(0, 1);
    Across->setVisible(false);
    Attach(Chart, Bar, Across, Qt::AlignBottom);
    Attach(Chart, Bar, NewAxis(Ticks, Title, Style), Qt::AlignRight);
    return Chart;
}

std::vector<SamplePanel> RealPanels(const RunSample& Sample, const PanelStyle& Style) {
    const Column X = ColumnOf(Sample.X, 1);
    const Column Y1 = ColumnOf(Sample.Y, 1);
    if (Sample.Y.P() == 1) return {{Scatter(X, Y1, {}, QStringLiteral("X"), QStringLiteral("Y"), Style)}};
    const AxisTicks Height = TicksOf(X);
    std::vector<QColor> Colours;
    for (const double Value : X) Colours.push_back(HeightColour((Value - Height.Min) / (Height.Max - Height.Min)));
    return {{Scatter(Y1, ColumnOf(Sample.Y, 2), Colours, QStringLiteral("Y1"), QStringLiteral("Y2"), Style)},
            {ColourBar(Height, QStringLiteral("X (height)"), Style), ColourBarWidth}};
}

std::vector<SamplePanel> ComplexPanels(const RunSample& Sample, const PanelStyle& Style) {
    const Column XRe = ColumnOf(Sample.XRe, 1), XIm = ColumnOf(Sample.XIm, 1);
    const Column Across = Positions(XRe), Up = Positions(XIm);
    std::vector<QColor> Colours;
    for (std::size_t I = 0; I < XRe.size(); ++I) Colours.push_back(GridColour(Across[I], Up[I]));
    return {{Scatter(XRe, XIm, Colours, QStringLiteral("Re X"), QStringLiteral("Im X"), Style)},
            {Scatter(ColumnOf(Sample.YRe, 1), ColumnOf(Sample.YIm, 1), Colours, QStringLiteral("Re Y"),
                     QStringLiteral("Im Y"), Style)}};
}

bool WithinLimit(const SampleMatrix& M, int Columns) {
    for (int K = 1; K <= Columns; ++K)
        for (const double Value : ColumnOf(M, K))
            if (!(std::fabs(Value) <= PlotLimit)) return false;
    return true;
}

}  // namespace

bool Plottable(const RunSample& Sample) {
    if (Sample.N() == 0) return false;
    if (Sample.Complex)
        return WithinLimit(Sample.XRe, 1) && WithinLimit(Sample.XIm, 1) && WithinLimit(Sample.YRe, 1) &&
               WithinLimit(Sample.YIm, 1);
    return WithinLimit(Sample.X, 1) && WithinLimit(Sample.Y, std::min(Sample.Y.P(), 2));
}

std::vector<SamplePanel> SamplePanels(const RunSample& Sample, const PanelStyle& Style) {
    return Sample.Complex ? ComplexPanels(Sample, Style) : RealPanels(Sample, Style);
}

}  // namespace parvelin
