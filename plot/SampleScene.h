// The view of a sample: its caption above its panels (plot/SamplePanels.h),
// laid out for a size. The window shows it and saves it; the tool renders
// it to a file: the same scene either way.
#pragma once

#include <QGraphicsScene>
#include <QLocale>
#include <QStringList>
#include <vector>

#include "plot/PlotRecord.h"
#include "plot/SamplePanels.h"

QT_BEGIN_NAMESPACE
class QGraphicsSimpleTextItem;
QT_END_NAMESPACE

namespace parvelin {

class SampleScene : public QGraphicsScene {
public:
    // Numbers in the caption and on the axes take the locale's decimal
    // separator; the scene starts at 800 × 600 pixels.
    SampleScene(const PlotRecord& Record, const QLocale& Locale);
    ~SampleScene() override;

    // Lays the caption and the panels out anew for Size, in pixels. A
    // caption line wider than the scene wraps between its items.
    void Resize(const QSizeF& Size);

    const QStringList& Caption() const { return Lines; }

private:
    QStringList Lines;
    std::vector<QGraphicsSimpleTextItem*> CaptionItems;
    SamplePanels Panels;
    // Instead of the panels, for a sample with values beyond the plot's range.
    QGraphicsSimpleTextItem* Note = nullptr;
};

}  // namespace parvelin
