// The power plot of a study: a title and a line that says what the power
// and its band are, the power against the noise with one line per measure
// and its 95 % Wilson interval as a band, and below it the mean value of each
// measure against the noise, the two panels' noise axes aligned. Points on
// the edge of a range are drawn whole. The window shows and saves it;
// the tool renders it to a file: the same scene either way.
#pragma once

#include <QGraphicsScene>
#include <QLocale>
#include <memory>

#include "run/PowerCurves.h"

QT_BEGIN_NAMESPACE
class QChart;
class QGraphicsSimpleTextItem;
QT_END_NAMESPACE

namespace parvelin {

class PowerScene : public QGraphicsScene {
public:
    // Numbers on the axes take the locale's decimal separator; the scene
    // starts at 800 × 600 pixels.
    PowerScene(const PowerCurves& Curves, const QLocale& Locale);
    ~PowerScene() override;

    // Lays the title and the two charts out anew for Size, in pixels.
    void Resize(const QSizeF& Size);

private:
    QGraphicsSimpleTextItem* Title = nullptr;
    QGraphicsSimpleTextItem* Key = nullptr;
    std::unique_ptr<QChart> Power;
    std::unique_ptr<QChart> Mean;
};

}  // namespace parvelin
