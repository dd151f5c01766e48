// The colour bar of a height: a narrow bar filled with the height colours
// from the bottom of its axis to the top, the axis on its right, level with
// the plot area of the points that the colours mark.
#pragma once

#include <QRectF>
#include <memory>

#include "plot/ChartParts.h"

QT_BEGIN_NAMESPACE
class QChart;
QT_END_NAMESPACE

namespace parvelin {

class ColourBar {
public:
    ColourBar(const AxisTicks& Ticks, const QString& Title, const PanelStyle& Style);
    ~ColourBar();
    ColourBar(const ColourBar&) = delete;
    ColourBar& operator=(const ColourBar&) = delete;

    QChart& Chart() { return *Owned; }

    // The width the bar, its labels and its title take: the chart's axis
    // shortens its labels where it has less room than it likes.
    static constexpr double Width = 130;

    // Lays the chart out from Left, its bar level with Level (both in its
    // parent's coordinates); the end labels reach past it by half a line.
    void Place(double Left, const QRectF& Level);

private:
    std::unique_ptr<QChart> Owned;
};

}  // namespace parvelin
