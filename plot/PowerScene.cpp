#include "plot/PowerScene.h"

#include <QAreaSeries>
#include <QChart>
#include <QGraphicsSimpleTextItem>
#include <QLegendMarker>
#include <QLineSeries>
#include <QValueAxis>
#include <algorithm>

#include "plot/ChartParts.h"

namespace parvelin {
namespace {

constexpr double Margin = 8;
// The measures' colours, told apart also in grey print by their lightness.
const QColor MeasureColours[] = {QColor(31, 119, 180), QColor(230, 120, 20), QColor(44, 160, 44),
                                 QColor(150, 60, 160)};

QColor ColourOf(std::size_t Measure) {
    return MeasureColours[Measure % (sizeof MeasureColours / sizeof MeasureColours[0])];
}

QLineSeries* Line(const std::vector<double>& Xs, const std::vector<double>& Ys, QObject* Owner) {
    auto* Series = new QLineSeries(Owner);
    for (std::size_t I = 0; I < Xs.size(); ++I) Series->append(Xs[I], Ys[I]);
    return Series;
}

// A line with its points marked, named for the legend.
QLineSeries* Curve(const std::vector<double>& Xs, const std::vector<double>& Ys, const QString& Name,
                   const QColor& Colour) {
    QLineSeries* Series = Line(Xs, Ys, nullptr);
    Series->setName(Name);
    Series->setPen(QPen(Colour, 2));
    Series->setPointsVisible(true);
    return Series;
}

std::unique_ptr<QChart> Chart(const PanelStyle& Style) {
    std::unique_ptr<QChart> C = NewChart(Style);
    C->legend()->show();
    C->legend()->setAlignment(Qt::AlignRight);
    C->legend()->setFont(Style.Labels);
    return C;
}

// The range reaches past the ticks by this share of it, so that a point at
// an end (a power of 1) is drawn whole.
constexpr double EdgeRoom = 0.03;

QValueAxis* Axis(const AxisTicks& Ticks, const QString& Title, const PanelStyle& Style) {
    QValueAxis* Result = NewAxis(Title, Style);
    const double Room = EdgeRoom * (Ticks.Max - Ticks.Min);
    SetTicks(*Result, Ticks, Ticks.Min - Room, Ticks.Max + Room);
    return Result;
}

void AddWithAxes(QChart& C, QAbstractSeries* Series, QValueAxis* X, QValueAxis* Y) {
    C.addSeries(Series);
    Series->attachAxis(X);
    Series->attachAxis(Y);
}

std::pair<double, double> RangeOf(const std::vector<double>& Values) {
    const auto [Low, High] = std::minmax_element(Values.begin(), Values.end());
    return {*Low, *High};
}

}  // namespace

PowerScene::PowerScene(const PowerCurves& Curves, const QLocale& Locale) {
    setBackgroundBrush(Qt::white);
    QLocale Numbers = Locale;
    Numbers.setNumberOptions(QLocale::OmitGroupSeparator);
    const PanelStyle Style{Numbers, PlotFont(11), PlotFont(12)};
    Title = addSimpleText(QString::fromStdString(Curves.Title), PlotFont(15, true));
    Key = addSimpleText(QStringLiteral("power: the share of repetitions whose p-value is at most α = %1; "
                                       "band: its 95 % Wilson interval")
                            .arg(Numbers.toString(Curves.Significance, 'g', 6)),
                        PlotFont(12));

    const auto [NoiseLow, NoiseHigh] = RangeOf(Curves.Noise);
    const AxisTicks NoiseTicks = TicksFor(NoiseLow, NoiseHigh);
    std::vector<double> Means;
    for (const PowerCurve& C : Curves.Curves) Means.insert(Means.end(), C.Mean.begin(), C.Mean.end());
    const auto [MeanLow, MeanHigh] = RangeOf(Means);

    Power = Chart(Style);
    Mean = Chart(Style);
    QValueAxis* PowerX = Axis(NoiseTicks, QStringLiteral("noise amplitude"), Style);
    QValueAxis* PowerY = Axis(TicksFor(0, 1), QStringLiteral("power"), Style);
    QValueAxis* MeanX = Axis(NoiseTicks, QStringLiteral("noise amplitude"), Style);
    QValueAxis* MeanY = Axis(TicksFor(MeanLow, MeanHigh), QStringLiteral("mean value"), Style);
    Power->addAxis(PowerX, Qt::AlignBottom);
    Power->addAxis(PowerY, Qt::AlignLeft);
    Mean->addAxis(MeanX, Qt::AlignBottom);
    Mean->addAxis(MeanY, Qt::AlignLeft);
    for (std::size_t M = 0; M < Curves.Curves.size(); ++M) {
        const PowerCurve& C = Curves.Curves[M];
        const QColor Colour = ColourOf(M);
        auto* Band = new QAreaSeries(Line(Curves.Noise, C.High, Power.get()), Line(Curves.Noise, C.Low, Power.get()));
        QColor Fill = Colour;
        Fill.setAlpha(60);
        Band->setBrush(Fill);
        Band->setPen(Qt::NoPen);
        AddWithAxes(*Power, Band, PowerX, PowerY);
        for (QLegendMarker* Marker : Power->legend()->markers(Band)) Marker->setVisible(false);
        const QString Name = QString::fromStdString(C.Name);
        AddWithAxes(*Power, Curve(Curves.Noise, C.Power, Name, Colour), PowerX, PowerY);
        AddWithAxes(*Mean, Curve(Curves.Noise, C.Mean, Name, Colour), MeanX, MeanY);
    }
    addItem(Power.get());
    addItem(Mean.get());
    Resize(QSizeF(800, 600));
}

// The charts leave the scene as they go, before it would delete them.
PowerScene::~PowerScene() = default;

void PowerScene::Resize(const QSizeF& Size) {
    setSceneRect(QRectF(QPointF(0, 0), Size));
    Title->setPos(Margin, Margin / 2);
    Key->setPos(Margin, Margin / 2 + Title->boundingRect().height());
    const double Top = Key->pos().y() + Key->boundingRect().height() + 4;
    const double Height = std::max(0.0, Size.height() - Top);
    // The power, the question of the study, gets the larger panel.
    const double Upper = Height * 0.6;
    // Laid out at once: the tool renders the scene before any event loop.
    QRectF PowerArea = AutomaticPlotArea(*Power, QRectF(0, Top, Size.width(), Upper));
    QRectF MeanArea = AutomaticPlotArea(*Mean, QRectF(0, Top + Upper, Size.width(), Height - Upper));
    // One noise axis for both: the narrower span of the two, in the charts'
    // own coordinates, which start at the same left edge.
    const double Left = std::max(PowerArea.left(), MeanArea.left());
    const double Right = std::min(PowerArea.right(), MeanArea.right());
    if (Right <= Left) return;
    PowerArea.setLeft(Left);
    PowerArea.setRight(Right);
    MeanArea.setLeft(Left);
    MeanArea.setRight(Right);
    FixPlotArea(*Power, PowerArea);
    FixPlotArea(*Mean, MeanArea);
}

}  // namespace parvelin
