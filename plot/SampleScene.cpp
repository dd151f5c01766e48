#include "plot/SampleScene.h"

#include <QChart>
#include <QGraphicsSimpleTextItem>
#include <algorithm>

#include "plot/ChartParts.h"

namespace parvelin {
namespace {

constexpr double Margin = 8;
constexpr double CaptionGap = 4;  // between the caption and the panels

}  // namespace

SampleScene::SampleScene(const PlotRecord& Record, const QLocale& Locale) {
    setBackgroundBrush(Qt::white);
    QLocale Numbers = Locale;
    Numbers.setNumberOptions(QLocale::OmitGroupSeparator);
    for (const std::string& Line : CaptionLines(Record, Numbers.decimalPoint().toStdString()))
        Lines.append(QString::fromStdString(Line));
    for (int I = 0; I < Lines.size(); ++I) {
        CaptionItems.push_back(addSimpleText(Lines[I], I == 0 ? PlotFont(15, true) : PlotFont(12)));
    }
    if (Plottable(Record.Sample)) {
        Panels = SamplePanels(Record.Sample, {Numbers, PlotFont(11), PlotFont(12)});
        for (const SamplePanel& Panel : Panels) addItem(Panel.Chart);
    } else {
        Note = addSimpleText(QStringLiteral("The sample holds values beyond ±1E300, which a plot cannot show."),
                             PlotFont(12));
    }
    Resize(QSizeF(800, 600));
}

void SampleScene::Resize(const QSizeF& Size) {
    setSceneRect(QRectF(QPointF(0, 0), Size));
    double Top = Margin / 2;
    for (QGraphicsSimpleTextItem* Item : CaptionItems) {
        Item->setPos(Margin, Top);
        Top += Item->boundingRect().height();
    }
    Top += CaptionGap;
    const QRectF Area(0, Top, Size.width(), std::max(0.0, Size.height() - Top));
    if (Note) Note->setPos(Area.center() - Note->boundingRect().center());

    double Fixed = 0;
    int Shares = 0;
    for (const SamplePanel& Panel : Panels) {
        Fixed += Panel.Width;
        if (Panel.Width == 0) ++Shares;
    }
    const double Share = Shares ? std::max(0.0, Area.width() - Fixed) / Shares : 0;
    double Left = Area.left();
    for (const SamplePanel& Panel : Panels) {
        const double Width = Panel.Width > 0 ? Panel.Width : Share;
        Panel.Chart->setGeometry(QRectF(Left, Area.top(), Width, Area.height()));
        Left += Width;
    }
}

}  // namespace parvelin
