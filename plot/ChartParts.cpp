/*
 * Builds chart parts in one common style. NewChart makes an empty chart and NewAxis an axis
 * without ticks or range, which SetTicks then fills from an AxisTicks. AutomaticPlotArea and
 * FixPlotArea lay the chart out before they return, so the area a chart computes can be read back
 * straight away and then fixed.
 */
#include "plot/ChartParts.h"

#include <QChart>
#include <QGraphicsLayout>
#include <QGuiApplication>
#include <QValueAxis>

namespace parvelin {
namespace {

const QColor GridLineColour(225, 225, 225);
const QColor AxisLineColour(160, 160, 160);

}  // namespace

QFont PlotFont(int PixelSize, bool Bold) {
    QFont Font = QGuiApplication::font();
    Font.setPixelSize(PixelSize);
    Font.setBold(Bold);
    return Font;
}

std::unique_ptr<QChart> NewChart(const PanelStyle& Style) {
    auto Chart = std::make_unique<QChart>();
    Chart->legend()->hide();
    Chart->setBackgroundRoundness(0);
    Chart->setMargins(QMargins(2, 2, 2, 2));
    Chart->setLocalizeNumbers(true);
    Chart->setLocale(Style.Locale);
    return Chart;
}

QValueAxis* NewAxis(const QString& Title, const PanelStyle& Style) {
    auto* Axis = new QValueAxis;
    Axis->setTitleText(Title);
    Axis->setLabelsFont(Style.Labels);
    Axis->setTitleFont(Style.Titles);
    Axis->setGridLineColor(GridLineColour);
    Axis->setLinePenColor(AxisLineColour);
    // Dynamic ticks stand at an anchor plus multiples of an interval, the two values SetTicks
    // gives, so they stay on round numbers even where the range starts between two of them.
    Axis->setTickType(QValueAxis::TicksDynamic);
    return Axis;
}

void SetTicks(QValueAxis& Axis, const AxisTicks& Ticks, double From, double To) {
    Axis.setTickAnchor(Ticks.Min);
    Axis.setTickInterval(Ticks.Step);
    // Precision 2 and form 'f' give "%.2f".
    Axis.setLabelFormat(QStringLiteral("%.%1%2").arg(Ticks.Precision).arg(QLatin1Char(Ticks.Form)));
    Axis.setRange(From, To);
}

namespace {

void LayOut(QChart& Chart) {
    Chart.layout()->invalidate();
    Chart.layout()->activate();
}

}  // namespace

QRectF AutomaticPlotArea(QChart& Chart, const QRectF& Geometry) {
    // An empty rectangle drops an area fixed earlier, so that the chart computes its own again.
    Chart.setPlotArea(QRectF());
    Chart.setGeometry(Geometry);
    LayOut(Chart);
    return Chart.plotArea();
}

void FixPlotArea(QChart& Chart, const QRectF& Area) {
    Chart.setPlotArea(Area);
    LayOut(Chart);
}

}  // namespace parvelin
