// A chart of points with two value axes. Its ranges reach past the data by
// the points' radius, so that a point on the edge is drawn whole; at one
// scale for both axes (a unit is as long across as up) its plot area
// narrows in the direction that has room to spare; a short axis gets fewer
// ticks.
#pragma once

#include <QRectF>
#include <QRgb>
#include <QString>
#include <memory>
#include <vector>

#include "plot/ChartParts.h"

QT_BEGIN_NAMESPACE
class QChart;
class QValueAxis;
QT_END_NAMESPACE

namespace parvelin {

class PointLayer;

// The values of one coordinate, as a plot holds them.
using Column = std::vector<double>;

struct ScatterData {
    Column Xs;                 // every observation: they set the ranges
    Column Ys;
    std::vector<int> Drawn;    // the observations drawn
    std::vector<QRgb> Colours; // of the drawn ones, in their order
    QString XTitle;
    QString YTitle;
    bool EqualScales = false;
};

class ScatterPanel {
public:
    ScatterPanel(const ScatterData& Data, const PanelStyle& Style);
    ~ScatterPanel();
    ScatterPanel(const ScatterPanel&) = delete;
    ScatterPanel& operator=(const ScatterPanel&) = delete;

    QChart& Chart() { return *Owned; }

    // Lays the chart out in Geometry, in its parent's coordinates.
    void Place(const QRectF& Geometry);

    // Where the points are drawn, in the chart's parent's coordinates.
    QRectF PlotArea() const;

private:
    std::unique_ptr<QChart> Owned;
    QValueAxis* Across;
    QValueAxis* Up;
    PointLayer* Points;
    double XLow, XHigh, YLow, YHigh;
    bool EqualScales;
};

}  // namespace parvelin
