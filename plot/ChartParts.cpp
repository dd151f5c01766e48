#include "plot/ChartParts.h"

#include <QChart>
#include <QColor>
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

QChart* NewChart(const PanelStyle& Style) {
    auto* Chart = new QChart;
    Chart->legend()->hide();
    Chart->setBackgroundRoundness(0);
    Chart->setMargins(QMargins(2, 2, 2, 2));
    Chart->setLocalizeNumbers(true);
    Chart->setLocale(Style.Locale);
    return Chart;
}

QValueAxis* NewAxis(const AxisTicks& Ticks, const QString& Title, const PanelStyle& Style) {
    auto* Axis = new QValueAxis;
    Axis->setRange(Ticks.Min, Ticks.Max);
    Axis->setTickCount(Ticks.Count);
    Axis->setLabelFormat(QStringLiteral("%.%1%2").arg(Ticks.Precision).arg(QLatin1Char(Ticks.Form)));
    Axis->setTitleText(Title);
    Axis->setLabelsFont(Style.Labels);
    Axis->setTitleFont(Style.Titles);
    Axis->setGridLineColor(GridLineColour);
    Axis->setLinePenColor(AxisLineColour);
    return Axis;
}

void Attach(QChart* Chart, QAbstractSeries* Series, QValueAxis* Axis, Qt::Alignment Side) {
    Chart->addAxis(Axis, Side);
    Series->attachAxis(Axis);
}

}  // namespace parvelin
