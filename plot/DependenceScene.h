// The view of a dependence matrix, drawn with plain items so that a matrix
// of a thousand columns stays one image: the heatmap with its names
// (thinned where they would overlap), a colour bar and the marked pairs;
// the ranked bars of a screening; or the horseshoe scatter.
#pragma once

#include <QGraphicsScene>
#include <QLocale>
#include <QSizeF>
#include <optional>
#include <utility>

#include "plot/DependencePlot.h"

namespace parvelin {

class DependenceScene : public QGraphicsScene {
public:
    // Numbers take the locale's decimal separator; the scene starts at
    // 800 × 600 pixels.
    DependenceScene(const DependencePlot& Plot, const QLocale& Locale);

    // Draws the view anew for Size, in pixels.
    void Resize(const QSizeF& Size);
    // The heatmap's cell under Point, in scene pixels: its row and column in
    // the plot's order; none off the cells and for the other kinds of plot.
    std::optional<std::pair<int, int>> CellAt(const QPointF& Point) const;

private:
    void Heatmap(const QRectF& Area);
    void Bars(const QRectF& Area);
    void Horseshoe(const QRectF& Area);

    DependencePlot Shown;
    QLocale Numbers;
    QRectF HeatCells;  // where the heatmap's cells are drawn; empty without
};

}  // namespace parvelin
