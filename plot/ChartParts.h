// The parts every chart of the plots shares: the fonts, a chart without a
// legend in the plots' style, and an axis with the ticks of plot/AxisTicks.h.
#pragma once

#include <QFont>
#include <QLocale>
#include <QString>

#include "plot/AxisTicks.h"

QT_BEGIN_NAMESPACE
class QAbstractSeries;
class QChart;
class QValueAxis;
QT_END_NAMESPACE

namespace parvelin {

struct PanelStyle {
    QLocale Locale;  // of the tick labels
    QFont Labels;
    QFont Titles;
};

// The application's font at a size in pixels.
QFont PlotFont(int PixelSize, bool Bold = false);

QChart* NewChart(const PanelStyle& Style);
QValueAxis* NewAxis(const AxisTicks& Ticks, const QString& Title, const PanelStyle& Style);
// Adds the axis to the chart at Side and attaches the series to it.
void Attach(QChart* Chart, QAbstractSeries* Series, QValueAxis* Axis, Qt::Alignment Side);

}  // namespace parvelin
