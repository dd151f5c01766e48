// The points of a scatter chart, drawn by the chart's side as discs of one
// size over its plot area. Qt Charts draws each point as an item of its own
// (seconds for tens of thousands) and an SVG of it restates the whole paint
// state for every point; this layer paints them in one pass and hands its
// discs to the SVG writer (plot/PlotFile.h), which writes one element each.
#pragma once

#include <QColor>
#include <QGraphicsItem>
#include <QRectF>
#include <vector>

namespace parvelin {

struct Disc {
    QPointF Centre;  // in the layer's coordinates
    QRgb Colour;
};

class PointLayer : public QGraphicsItem {
public:
    // Radius in pixels; the points as (x, y) in data units, each with its
    // colour; Opacity from 0 (unseen) to 1, for a crowd of points whose
    // overlaps should show as darker.
    PointLayer(double Radius, std::vector<QPointF> Points, std::vector<QRgb> Colours, QGraphicsItem* Parent,
               double Opacity = 1);

    // Maps the data rectangle Data (x to the right, y upwards) onto Area,
    // in the parent's coordinates.
    void Place(const QRectF& Area, const QRectF& Data);

    double Radius() const { return DiscRadius; }
    double Opacity() const { return DiscOpacity; }
    std::vector<Disc> Discs() const;

    QRectF boundingRect() const override;
    void paint(QPainter* Painter, const QStyleOptionGraphicsItem* Option, QWidget* Widget) override;

private:
    QPointF Centre(std::size_t I) const;

    double DiscRadius;
    double DiscOpacity;
    std::vector<QPointF> Points;
    std::vector<QRgb> Colours;
    QRectF Area;
    QRectF Data;
};

}  // namespace parvelin
