/*
 * Paints a chart's points as discs and hands out the same discs as a list. Both paths take their
 * positions from Centre, which depends on the rectangles last given to Place, so Place has to come
 * first.
 */
#include "plot/PointLayer.h"

#include <QPainter>
#include <utility>

namespace parvelin {

PointLayer::PointLayer(double Radius, std::vector<QPointF> Points, std::vector<QRgb> Colours, QGraphicsItem* Parent,
                       double Opacity)
    : QGraphicsItem(Parent),
      DiscRadius(Radius),
      DiscOpacity(Opacity),
      Points(std::move(Points)),
      Colours(std::move(Colours)) {}

void PointLayer::Place(const QRectF& NewArea, const QRectF& NewData) {
    // Qt needs this call before the bounding rectangle changes, or its index of the scene goes
    // stale.
    prepareGeometryChange();
    Area = NewArea;
    Data = NewData;
}

QPointF PointLayer::Centre(std::size_t I) const {
    // Pixels grow downwards and data upwards, so the least y, Data.top(), lands on Area.bottom().
    return {Area.left() + (Points[I].x() - Data.left()) / Data.width() * Area.width(),
            Area.bottom() - (Points[I].y() - Data.top()) / Data.height() * Area.height()};
}

std::vector<Disc> PointLayer::Discs() const {
    std::vector<Disc> All;
    All.reserve(Points.size());
    for (std::size_t I = 0; I < Points.size(); ++I) All.push_back({Centre(I), Colours[I]});
    return All;
}

QRectF PointLayer::boundingRect() const {
    // A disc centred on the edge reaches out by its radius; the extra pixel covers its antialiased
    // rim.
    return Area.adjusted(-DiscRadius - 1, -DiscRadius - 1, DiscRadius + 1, DiscRadius + 1);
}

void PointLayer::paint(QPainter* Painter, const QStyleOptionGraphicsItem*, QWidget*) {
    // Until Place is called Data is empty, and Centre would divide by zero.
    if (Data.width() <= 0 || Data.height() <= 0) return;
    Painter->setPen(Qt::NoPen);
    Painter->setOpacity(DiscOpacity);
    QRgb Current = 0;
    for (std::size_t I = 0; I < Points.size(); ++I) {
        if (I == 0 || Colours[I] != Current) {
            Current = Colours[I];
            Painter->setBrush(QColor::fromRgb(Current));
        }
        Painter->drawEllipse(Centre(I), DiscRadius, DiscRadius);
    }
}

}  // namespace parvelin
