#include "plot/ScatterPanel.h"

#include <QChart>
#include <QValueAxis>
#include <algorithm>

#include "plot/PointLayer.h"

namespace parvelin {
namespace {

// Small enough that the 2000 points of the X-shape stay apart where the
// lines cross, large enough to show a single point.
constexpr double MarkerRadius = 2.5;
// Beyond this many points drawn (a large table) solid discs merge into one
// band: smaller, translucent ones show where the points crowd.
constexpr std::size_t CrowdedPoints = 3000;
constexpr double CrowdRadius = 1.5;
constexpr double CrowdOpacity = 0.35;
// The ranges reach this far past the points' centres: the radius and the
// antialiased rim.
constexpr double EdgeRoom = MarkerRadius + 1;
// Ticks at least this far apart, in pixels, keep their labels apart.
constexpr double LeastTickGapAcross = 60;
constexpr double LeastTickGapUp = 36;
// Above the points: the axes' lines and grid lie below them.
constexpr double PointsOnTop = 10;

int StepsFor(double Pixels, double Gap) { return std::clamp(static_cast<int>(Pixels / Gap), 1, TargetSteps); }

std::pair<double, double> Extent(const Column& Values) {
    const auto [Low, High] = std::minmax_element(Values.begin(), Values.end());
    return {*Low, *High};
}

// The span an axis shows: the data's, or the ticks' where the data span less
// than a step (a single value, say).
std::pair<double, double> Shown(const AxisTicks& Ticks, double Low, double High) {
    if (High - Low < Ticks.Step) return {Ticks.Min, Ticks.Max};
    return {Low, High};
}

}  // namespace

ScatterPanel::ScatterPanel(const ScatterData& Data, const PanelStyle& Style)
    : Owned(NewChart(Style)),
      Across(NewAxis(Data.XTitle, Style)),
      Up(NewAxis(Data.YTitle, Style)),
      EqualScales(Data.EqualScales) {
    std::tie(XLow, XHigh) = Extent(Data.Xs);
    std::tie(YLow, YHigh) = Extent(Data.Ys);
    Owned->addAxis(Across, Qt::AlignBottom);
    Owned->addAxis(Up, Qt::AlignLeft);
    std::vector<QPointF> Shown;
    Shown.reserve(Data.Drawn.size());
    for (const int I : Data.Drawn) Shown.emplace_back(Data.Xs[I], Data.Ys[I]);
    const bool Crowded = Data.Drawn.size() > CrowdedPoints;
    Points = new PointLayer(Crowded ? CrowdRadius : MarkerRadius, std::move(Shown), Data.Colours, Owned.get(),
                            Crowded ? CrowdOpacity : 1);
    Points->setZValue(PointsOnTop);
}

ScatterPanel::~ScatterPanel() = default;

void ScatterPanel::Place(const QRectF& Geometry) {
    // A first guess of the room the labels leave; the ticks decide the labels.
    const AxisTicks X = TicksFor(XLow, XHigh, StepsFor(Geometry.width() - 2 * LeastTickGapAcross, LeastTickGapAcross));
    const AxisTicks Y = TicksFor(YLow, YHigh, StepsFor(Geometry.height() - 2 * LeastTickGapUp, LeastTickGapUp));
    const auto [Left, Right] = Shown(X, XLow, XHigh);
    const auto [Bottom, Top] = Shown(Y, YLow, YHigh);
    SetTicks(*Across, X, Left, Right);
    SetTicks(*Up, Y, Bottom, Top);
    const QRectF Room = AutomaticPlotArea(*Owned, Geometry);

    // Pixels per unit with the edges' room kept free.
    double PerX = std::max(Room.width() - 2 * EdgeRoom, 1.0) / (Right - Left);
    double PerY = std::max(Room.height() - 2 * EdgeRoom, 1.0) / (Top - Bottom);
    if (EqualScales) PerX = PerY = std::min(PerX, PerY);
    QRectF Area(0, 0, (Right - Left) * PerX + 2 * EdgeRoom, (Top - Bottom) * PerY + 2 * EdgeRoom);
    Area.moveCenter(Room.center());
    SetTicks(*Across, X, Left - EdgeRoom / PerX, Right + EdgeRoom / PerX);
    SetTicks(*Up, Y, Bottom - EdgeRoom / PerY, Top + EdgeRoom / PerY);
    FixPlotArea(*Owned, Area);
    Points->Place(Area, QRectF(QPointF(Across->min(), Up->min()), QPointF(Across->max(), Up->max())));
}

QRectF ScatterPanel::PlotArea() const { return Owned->mapRectToParent(Owned->plotArea()); }

}  // namespace parvelin
