// What the charts of the sample view and the power plot share: the fonts, an
// empty chart in the plots' style, value axes with round ticks, and laying a
// chart out at once.
#pragma once

#include <QFont>
#include <QLocale>
#include <QString>
#include <memory>

#include "plot/AxisTicks.h"

QT_BEGIN_NAMESPACE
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

std::unique_ptr<QChart> NewChart(const PanelStyle& Style);

// An axis with the chart's grid colours; no range yet.
QValueAxis* NewAxis(const QString& Title, const PanelStyle& Style);

// Ticks at the round numbers of Ticks, on the range from From to To.
void SetTicks(QValueAxis& Axis, const AxisTicks& Ticks, double From, double To);

// Lays Chart out in Geometry (its parent's coordinates) with the plot area
// the chart computes for its axes' labels and titles, and returns that area
// (in the chart's coordinates).
QRectF AutomaticPlotArea(QChart& Chart, const QRectF& Geometry);

// Fixes the chart's plot area (in its coordinates) and lays it out at once:
// a scene rendered before the next event loop shows it so.
void FixPlotArea(QChart& Chart, const QRectF& Area);

}  // namespace parvelin
