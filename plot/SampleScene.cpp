/*
 * Lays out a sample's caption above its panels, or above a note when the sample cannot be plotted.
 * The constructor creates the items once, and Resize alone gives them their places, from top to
 * bottom: the height of the wrapped caption decides what is left for the panels, and the placed
 * scatter decides where the colour bar goes.
 */
#include "plot/SampleScene.h"

#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsSimpleTextItem>
#include <algorithm>

#include "plot/ChartParts.h"

namespace parvelin {
namespace {

constexpr double Margin = 8;
constexpr double CaptionGap = 4;  // between the caption and the panels
constexpr double BarGap = 16;     // between the points and their colour bar
// Between the items of a caption line (plot/PlotRecord.h).
const QString ItemGap = QStringLiteral("   ");

// Line with a break before each item that would reach past Width.
QString Wrapped(const QString& Line, const QFontMetricsF& Metrics, double Width) {
    // Result holds the finished rows, Current the row being filled.
    QString Result;
    QString Current;
    for (const QString& Item : Line.split(ItemGap)) {
        const QString Longer = Current.isEmpty() ? Item : Current + ItemGap + Item;
        // A row takes at least one item, so an item wider than Width stays whole and no empty row
        // arises.
        if (!Current.isEmpty() && Metrics.horizontalAdvance(Longer) > Width) {
            Result += Current + QLatin1Char('\n');
            Current = Item;
        } else {
            Current = Longer;
        }
    }
    return Result + Current;
}

}  // namespace

SampleScene::SampleScene(const PlotRecord& Record, const QLocale& Locale) {
    setBackgroundBrush(Qt::white);
    QLocale Numbers = Locale;
    // Keeps the locale from grouping digits, as in 10,000.
    Numbers.setNumberOptions(QLocale::OmitGroupSeparator);
    for (const std::string& Line : CaptionLines(Record, Numbers.decimalPoint().toStdString()))
        Lines.append(QString::fromStdString(Line));
    for (int I = 0; I < Lines.size(); ++I) {
        CaptionItems.push_back(addSimpleText(Lines[I], I == 0 ? PlotFont(15, true) : PlotFont(12)));
    }
    if (Plottable(Record.Sample)) {
        Panels = PanelsOf(Record, {Numbers, PlotFont(11), PlotFont(12)});
        // addItem makes the scene an owner as well. Panels is a member and so is destroyed before
        // the QGraphicsScene base, which then finds no chart left to delete.
        for (const auto& Panel : Panels.Scatters) addItem(&Panel->Chart());
        if (Panels.Bar) addItem(&Panels.Bar->Chart());
    } else {
        Note = addSimpleText(QStringLiteral("The sample holds values beyond ±1E300, or a column whose values all lie "
                                            "within ±1E-280 without being 0, which a plot cannot show."),
                             PlotFont(12));
    }
    // Nothing has been given a position up to here.
    Resize(QSizeF(800, 600));
}

// The panels own their charts; each leaves the scene as it goes.
SampleScene::~SampleScene() = default;

void SampleScene::Resize(const QSizeF& Size) {
    setSceneRect(QRectF(QPointF(0, 0), Size));
    double Top = Margin / 2;
    for (int I = 0; I < Lines.size(); ++I) {
        QGraphicsSimpleTextItem* Item = CaptionItems[I];
        // Wraps the stored line, not the item's present text, so that breaks vanish again when the
        // scene grows wider.
        Item->setText(Wrapped(Lines[I], QFontMetricsF(Item->font()), Size.width() - 2 * Margin));
        Item->setPos(Margin, Top);
        // Read after setText, so the height includes the rows added by wrapping.
        Top += Item->boundingRect().height();
    }
    Top += CaptionGap;
    const QRectF Area(0, Top, Size.width(), std::max(0.0, Size.height() - Top));
    if (Note) Note->setPos(Area.center() - Note->boundingRect().center());
    if (Panels.Scatters.empty()) return;

    const double BarWidth = Panels.Bar ? ColourBar::Width : 0;
    // The bar's width is set aside first and the scatters divide the rest evenly: two without a
    // bar get 400 pixels each of 800.
    const double Share = std::max(0.0, Area.width() - BarWidth) / static_cast<double>(Panels.Scatters.size());
    double Left = Area.left();
    for (const auto& Panel : Panels.Scatters) {
        Panel->Place(QRectF(Left, Area.top(), Share, Area.height()));
        Left += Share;
    }
    // Beside the plot area, which is narrower than its share at one scale.
    if (Panels.Bar) {
        // Valid only after the loop above has placed the panel. Left is by now the right end of
        // the scatters' shares, so the bar never starts beyond the width kept for it.
        const QRectF Level = Panels.Scatters.front()->PlotArea();
        Panels.Bar->Place(std::min(Left, Level.right() + BarGap), Level);
    }
}

}  // namespace parvelin
