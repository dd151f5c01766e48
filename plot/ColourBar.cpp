/*
 * Draws a colour scale as a small chart of its own, whose one series is an area filled with the
 * height colours. The constructor builds the series and axes once; Place then sets size and
 * position, and can be called again whenever the neighbouring plot moves.
 */
#include "plot/ColourBar.h"

#include <QAreaSeries>
#include <QChart>
#include <QLineSeries>
#include <QLinearGradient>
#include <QValueAxis>

#include "plot/PointColours.h"

namespace parvelin {
namespace {

constexpr double BarWidth = 14;
constexpr double BarLeft = 6;
// Room for the end labels, which reach past the bar by half a line.
constexpr double Overhang = 20;

}  // namespace

ColourBar::ColourBar(const AxisTicks& Ticks, const QString& Title, const PanelStyle& Style)
    : Owned(NewChart(Style)) {
    auto* Upper = new QLineSeries(Owned.get());
    auto* Lower = new QLineSeries(Owned.get());
    Upper->append({QPointF(0, Ticks.Max), QPointF(1, Ticks.Max)});
    Lower->append({QPointF(0, Ticks.Min), QPointF(1, Ticks.Min)});
    auto* Bar = new QAreaSeries(Upper, Lower);
    // From the bottom of the bar's box (y = 1) to its top (y = 0), so the first colour lies at
    // Ticks.Min at whatever size.
    QLinearGradient Colours(QPointF(0, 1), QPointF(0, 0));
    Colours.setCoordinateMode(QGradient::ObjectBoundingMode);
    Colours.setStops(HeightStops());
    Bar->setBrush(Colours);
    Bar->setPen(Qt::NoPen);
    Owned->addSeries(Bar);
    // A hidden axis from 0 to 1 makes the bar fill the plot area's width.
    auto* Across = new QValueAxis;
    Across->setRange(0, 1);
    Across->setVisible(false);
    Owned->addAxis(Across, Qt::AlignBottom);
    Bar->attachAxis(Across);
    QValueAxis* Heights = NewAxis(Title, Style);
    SetTicks(*Heights, Ticks, Ticks.Min, Ticks.Max);
    Owned->addAxis(Heights, Qt::AlignRight);
    Bar->attachAxis(Heights);
}

ColourBar::~ColourBar() = default;

void ColourBar::Place(double Left, const QRectF& Level) {
    // For a Level from 50 to 350 the chart runs from 30 to 370, and its plot area from 20 to 320
    // inside that, which is 50 to 350 again.
    Owned->setGeometry(QRectF(Left, Level.top() - Overhang, Width, Level.height() + 2 * Overhang));
    FixPlotArea(*Owned, QRectF(BarLeft, Overhang, BarWidth, Level.height()));
}

}  // namespace parvelin
