// The view of a sample rendered offscreen, as the window shows it and the
// tool writes it: the points of each of the ten shapes land where the data
// say and nowhere else, in the colours that carry the height or the grid
// position, the caption holds the measures as displayed, the tick labels use
// the user's decimal separator, and the files are what their names say.
#include <QAbstractSeries>
#include <QChart>
#include <QFile>
#include <QGraphicsSimpleTextItem>
#include <QImageReader>
#include <QTemporaryDir>
#include <QValueAxis>
#include <QXmlStreamReader>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <vector>

#include "run/NumberText.h"
#include "window/ParvelinApplication.h"
#include "run/Run.h"
#include "run/RunTable.h"
#include "engine/Engine.h"
#include "plot/DrawnPoints.h"
#include "plot/PlotFile.h"
#include "plot/PointColours.h"
#include "plot/PointLayer.h"
#include "plot/PowerScene.h"
#include "plot/SampleRecorder.h"
#include "plot/SampleScene.h"

using namespace parvelin;

namespace {

const QSize PlotSize(800, 600);
// A point's disc has this radius; its ink reaches a little farther: the
// antialiased rim.
constexpr double MarkerReach = 2.5;
constexpr double InkReach = 4;

std::string Separator() { return QLocale::system().decimalPoint().toStdString(); }

// The shape's run on a seeded engine, with noise so that the points stray
// from their curves, recorded as the window records it.
PlotRecord RecordOf(const RunRow& Row, const char* Noise = "0.05") {
    Engine E;
    E.Generator().FixSeeds(12);
    RunInputs Inputs;
    Inputs.Text(Quantity::Noise) = Noise;
    Inputs.WriteFile = false;
    SampleRecorder Recorder(Row);
    RunExperiment(Row, Inputs, E, Recorder);
    return *Recorder.Record();
}

PlotRecord RealRecord(const std::vector<Real>& Xs, const std::vector<Real>& Ys) {
    PlotRecord Record;
    Record.Title = "points";
    const int N = static_cast<int>(Xs.size());
    Record.Sample.X = SampleMatrix(N, 1);
    Record.Sample.Y = SampleMatrix(N, 1);
    for (int I = 1; I <= N; ++I) {
        Record.Sample.X(I, 1) = Xs[I - 1];
        Record.Sample.Y(I, 1) = Ys[I - 1];
    }
    return Record;
}

// Strongly coloured: points are; text, axes and grid lines are grey.
bool Ink(QRgb Pixel) {
    const int High = std::max({qRed(Pixel), qGreen(Pixel), qBlue(Pixel)});
    const int Low = std::min({qRed(Pixel), qGreen(Pixel), qBlue(Pixel)});
    return High - Low > 60;
}

bool Near(const QColor& A, const QColor& B) {
    return std::abs(A.red() - B.red()) <= 3 && std::abs(A.green() - B.green()) <= 3 &&
           std::abs(A.blue() - B.blue()) <= 3;
}

// One scatter chart of the scene: its points, its axes, its plot area.
struct Panel {
    QChart* Chart;
    const PointLayer* Points;
    QValueAxis* Across;
    QValueAxis* Up;
    QRectF Area;  // in scene pixels

    // Where the data put a value pair, read from the axes alone.
    QPointF Pixel(double X, double Y) const {
        return {Area.left() + (X - Across->min()) / (Across->max() - Across->min()) * Area.width(),
                Area.bottom() - (Y - Up->min()) / (Up->max() - Up->min()) * Area.height()};
    }
};

// The scatter charts, left to right.
std::vector<Panel> PanelsOf(const QGraphicsScene& Scene) {
    std::vector<Panel> Panels;
    for (QGraphicsItem* Item : Scene.items()) {
        auto* Points = dynamic_cast<PointLayer*>(Item);
        if (!Points) continue;
        auto* Chart = dynamic_cast<QChart*>(Points->parentItem());
        Panels.push_back({Chart, Points, qobject_cast<QValueAxis*>(Chart->axes(Qt::Horizontal).front()),
                          qobject_cast<QValueAxis*>(Chart->axes(Qt::Vertical).front()),
                          Chart->mapRectToScene(Chart->plotArea())});
    }
    std::sort(Panels.begin(), Panels.end(), [](const Panel& A, const Panel& B) { return A.Area.x() < B.Area.x(); });
    return Panels;
}

std::vector<double> ColumnOf(const SampleMatrix& M, int K) {
    std::vector<double> Values;
    for (int I = 1; I <= M.N(); ++I) Values.push_back(static_cast<double>(M(I, K)));
    return Values;
}

// What each panel shows of a record's sample: the pixels of its points, and
// the colour each must have.
struct Expected {
    std::vector<std::vector<QPointF>> Pixels;  // per panel
    std::vector<QColor> Colours;               // the same in every panel
};

// The axis of the colour bar: the chart beside the panels, with an area.
const QValueAxis* HeightAxis(const QGraphicsScene& Scene) {
    for (QGraphicsItem* Item : Scene.items()) {
        auto* Chart = dynamic_cast<QChart*>(Item);
        if (Chart && Chart->series().size() == 1 && Chart->series().front()->type() == QAbstractSeries::SeriesTypeArea)
            return qobject_cast<QValueAxis*>(Chart->axes(Qt::Vertical).front());
    }
    return nullptr;
}

Expected ExpectedOf(const RunSample& S, const QGraphicsScene& Scene, const std::vector<Panel>& Panels) {
    Expected E;
    std::vector<std::pair<std::vector<double>, std::vector<double>>> Data;
    if (S.Complex) {
        Data = {{ColumnOf(S.XRe, 1), ColumnOf(S.XIm, 1)}, {ColumnOf(S.YRe, 1), ColumnOf(S.YIm, 1)}};
        const auto Span = [](const std::vector<double>& V, double Value) {
            const auto [Low, High] = std::minmax_element(V.begin(), V.end());
            return (Value - *Low) / (*High - *Low);
        };
        for (std::size_t I = 0; I < Data[0].first.size(); ++I)
            E.Colours.push_back(GridColour(Span(Data[0].first, Data[0].first[I]), Span(Data[0].second, Data[0].second[I])));
    } else if (S.Y.P() == 2) {
        Data = {{ColumnOf(S.Y, 1), ColumnOf(S.Y, 2)}};
        const QValueAxis* Bar = HeightAxis(Scene);
        for (const double H : ColumnOf(S.X, 1))
            E.Colours.push_back(HeightColour((H - Bar->min()) / (Bar->max() - Bar->min())));
    } else {
        Data = {{ColumnOf(S.X, 1), ColumnOf(S.Y, 1)}};
        E.Colours.assign(S.N(), PointColour());
    }
    for (std::size_t P = 0; P < Data.size(); ++P) {
        E.Pixels.emplace_back();
        for (std::size_t I = 0; I < Data[P].first.size(); ++I)
            E.Pixels.back().push_back(Panels[P].Pixel(Data[P].first[I], Data[P].second[I]));
    }
    return E;
}

bool InkAround(const QImage& Image, QPointF Where, int Reach) {
    for (int DY = -Reach; DY <= Reach; ++DY)
        for (int DX = -Reach; DX <= Reach; ++DX) {
            const QPoint P(static_cast<int>(Where.x()) + DX, static_cast<int>(Where.y()) + DY);
            if (Image.rect().contains(P) && Ink(Image.pixel(P))) return true;
        }
    return false;
}

// Whether point I shows its own colour at its centre: no point of another
// colour covers it, and no axis line runs through it.
bool ShowsItsColour(const Expected& E, std::size_t Panel, std::size_t I, const QRectF& Area) {
    const std::vector<QPointF>& Pixels = E.Pixels[Panel];
    if (!Area.adjusted(InkReach, InkReach, -InkReach, -InkReach).contains(Pixels[I])) return false;
    for (std::size_t J = 0; J < Pixels.size(); ++J)
        if (E.Colours[J] != E.Colours[I] && QLineF(Pixels[I], Pixels[J]).length() < InkReach + 1) return false;
    return true;
}

QPoint PixelAt(QPointF Where) { return QPoint(static_cast<int>(Where.x()), static_cast<int>(Where.y())); }

// Parses an SVG file: the texts of its <text> elements; Error tells what
// keeps it from being well-formed SVG.
QStringList SvgTexts(const QString& File, QString* Error) {
    QFile Svg(File);
    if (!Svg.open(QIODevice::ReadOnly)) *Error = Svg.errorString();
    QXmlStreamReader Reader(&Svg);
    QStringList Texts;
    bool Root = true;
    while (!Reader.atEnd()) {
        if (Reader.readNext() != QXmlStreamReader::StartElement) continue;
        if (Root && Reader.name() != QLatin1String("svg")) *Error = QStringLiteral("the root is not <svg>");
        Root = false;
        if (Reader.name() == QLatin1String("text")) Texts.append(Reader.readElementText().trimmed());
    }
    if (Reader.hasError()) *Error = Reader.errorString();
    return Texts;
}

// The texts of the scene written as SVG.
QStringList WrittenTexts(QGraphicsScene& Scene, QString* Error) {
    QTemporaryDir Folder;
    const QString File = Folder.filePath(QStringLiteral("plot.svg"));
    PlotFile(File).Write(Scene);
    return SvgTexts(File, Error);
}

}  // namespace

class PlotTest : public QObject {
    Q_OBJECT

private slots:
    void pointsLandWhereTheDataSay_data() {
        QTest::addColumn<int>("Shape");
        for (int I = 0; I < RunCount; ++I) QTest::newRow(RunTable[I].Name) << I;
    }

    // Every point has ink at its pixel, in its colour where it stands
    // alone; no ink in the plot area lies away from every point.
    void pointsLandWhereTheDataSay() {
        QFETCH(int, Shape);
        const PlotRecord Record = RecordOf(RunTable[Shape]);
        SampleScene Scene(Record, QLocale::system());
        Scene.Resize(PlotSize);
        const QImage Image = RenderedImage(Scene);
        const std::vector<Panel> Panels = PanelsOf(Scene);
        QCOMPARE(static_cast<int>(Panels.size()), Record.Sample.Complex ? 2 : 1);
        QCOMPARE(HeightAxis(Scene) != nullptr, Record.Sample.Y.P() == 2);
        const Expected E = ExpectedOf(Record.Sample, Scene, Panels);

        int Checked = 0;
        for (std::size_t P = 0; P < Panels.size(); ++P) {
            const std::vector<QPointF>& Pixels = E.Pixels[P];
            QImage Covered(Image.size(), QImage::Format_Mono);
            Covered.fill(0);
            const QRectF Whole = Panels[P].Area.adjusted(MarkerReach, MarkerReach, -MarkerReach, -MarkerReach);
            for (std::size_t I = 0; I < Pixels.size(); ++I) {
                QVERIFY2(InkAround(Image, Pixels[I], 1), qPrintable(QStringLiteral("point %1 of panel %2 has no ink").arg(I + 1).arg(P + 1)));
                QVERIFY2(Whole.contains(Pixels[I]), qPrintable(QStringLiteral("point %1 of panel %2 is cut by the plot's edge").arg(I + 1).arg(P + 1)));
                for (int DY = -InkReach; DY <= InkReach; ++DY)
                    for (int DX = -InkReach; DX <= InkReach; ++DX) {
                        const QPoint At(qRound(Pixels[I].x()) + DX, qRound(Pixels[I].y()) + DY);
                        if (Image.rect().contains(At)) Covered.setPixel(At, 1);
                    }
                if (ShowsItsColour(E, P, I, Panels[P].Area)) {
                    const QColor Seen = Image.pixelColor(PixelAt(Pixels[I]));
                    QVERIFY2(Near(Seen, E.Colours[I]),
                             qPrintable(QStringLiteral("point %1 of panel %2 is %3, not %4")
                                            .arg(I + 1).arg(P + 1).arg(Seen.name(), E.Colours[I].name())));
                    ++Checked;
                }
            }
            const QRect Inside = Panels[P].Area.toAlignedRect().adjusted(2, 2, -2, -2);
            int Stray = 0;
            for (int Y = Inside.top(); Y <= Inside.bottom(); ++Y)
                for (int X = Inside.left(); X <= Inside.right(); ++X)
                    if (Ink(Image.pixel(X, Y)) && Covered.pixelIndex(X, Y) == 0) ++Stray;
            QCOMPARE(Stray, 0);
        }
        // Enough points stand clear for the colours to be seen.
        QVERIFY(Checked >= 100);

        // Coordinates of one unit take one scale: a unit is as long across
        // as up. The sine keeps a scale per axis.
        const bool OneScale = Record.Sample.Complex || std::string(RunTable[Shape].Name) != "sine";
        for (const Panel& P : Panels) {
            const double Across = P.Area.width() / (P.Across->max() - P.Across->min());
            const double Up = P.Area.height() / (P.Up->max() - P.Up->min());
            if (OneScale) QVERIFY2(std::fabs(Across / Up - 1) < 1e-3, qPrintable(QString::number(Across / Up)));
        }
    }

    // The circle without noise is drawn round: its ink is as wide as high.
    void circleIsRound() {
        SampleScene Scene(RecordOf(RunRowOf(RunId::Circle), "0"), QLocale::system());
        Scene.Resize(PlotSize);
        const QImage Image = RenderedImage(Scene);
        const QRect Area = PanelsOf(Scene).front().Area.toAlignedRect();
        QRect Inked;
        for (int Y = Area.top(); Y <= Area.bottom(); ++Y)
            for (int X = Area.left(); X <= Area.right(); ++X)
                if (Ink(Image.pixel(X, Y))) Inked |= QRect(X, Y, 1, 1);
        QVERIFY(Inked.height() > 300);
        QVERIFY2(std::abs(Inked.width() - Inked.height()) <= 2,
                 qPrintable(QStringLiteral("%1 x %2").arg(Inked.width()).arg(Inked.height())));
    }

    // The colour bar stands level with the plot area of the points.
    void colourBarIsLevelWithThePoints() {
        SampleScene Scene(RecordOf(RunRowOf(RunId::Paraboloid)), QLocale::system());
        Scene.Resize(PlotSize);
        const QRectF Points = PanelsOf(Scene).front().Area;
        for (QGraphicsItem* Item : Scene.items()) {
            auto* Chart = dynamic_cast<QChart*>(Item);
            if (!Chart || Chart->series().isEmpty()) continue;
            const QRectF Bar = Chart->mapRectToScene(Chart->plotArea());
            QVERIFY(std::fabs(Bar.top() - Points.top()) <= 1 && std::fabs(Bar.bottom() - Points.bottom()) <= 1);
            QVERIFY(Bar.width() < 30);
            QVERIFY(Bar.left() > Points.right());
        }
    }

    // An SVG holds one element per point: 2000 points stay far below a
    // megabyte, in every drawing viewers render alike.
    void svgsStaySmall() {
        SampleScene Scene(RecordOf(RunRowOf(RunId::XShape)), QLocale::system());
        Scene.Resize(PlotSize);
        QTemporaryDir Folder;
        const QString File = Folder.filePath(QStringLiteral("x.svg"));
        PlotFile(File).Write(Scene);
        QFile Svg(File);
        QVERIFY(Svg.open(QIODevice::ReadOnly));
        const QByteArray Bytes = Svg.readAll();
        QCOMPARE(Bytes.count("<circle "), 2000);
        QVERIFY2(Bytes.size() < 300 * 1024, qPrintable(QString::number(Bytes.size())));
        QString Error;
        SvgTexts(File, &Error);
        QCOMPARE(Error, QString());
    }

    // Beyond what a plot can draw one by one, a stated random subset: the
    // same every time, the ranges still those of every point.
    void largeSamplesDrawAStatedSubset() {
        std::vector<Real> Xs, Ys;
        for (int I = 0; I < 100000; ++I) {
            Xs.push_back(I);
            Ys.push_back(I % 7);
        }
        SampleScene Scene(RealRecord(Xs, Ys), QLocale::system());
        Scene.Resize(PlotSize);
        QCOMPARE(Scene.Caption()[1], QStringLiteral("N = 100000   drawn: 20000 points chosen at random"));
        const Panel Only = PanelsOf(Scene).front();
        const std::vector<Disc> Drawn = Only.Points->Discs();
        QCOMPARE(static_cast<int>(Drawn.size()), MostPointsDrawn);
        QVERIFY(Only.Across->min() < 0 && Only.Across->max() > 99999);
        QCOMPARE(DrawnPoints(100000), DrawnPoints(100000));
        QCOMPARE(static_cast<int>(DrawnPoints(MostPointsDrawn).size()), MostPointsDrawn);
    }

    // The power plot says what its band is; its two panels share one noise
    // axis, whatever the widths of their labels; a power of 1 is drawn whole.
    void powerPlotExplainsItsBandAndAlignsItsPanels() {
        PowerCurves Curves;
        Curves.Title = "Line y=x";
        Curves.Significance = 0.05;
        Curves.Noise = {0, 0.5, 1};
        Curves.Curves.push_back({"distCorr", {1, 0.6, 0.1}, {0.9, 0.4, 0.02}, {1, 0.8, 0.3}, {0.98, 0.0012345, 0.0001}});
        PowerScene Scene(Curves, QLocale::system());
        Scene.Resize(PlotSize);
        QStringList Texts;
        std::vector<QRectF> Areas;
        double PowerTop = 0;
        for (QGraphicsItem* Item : Scene.items()) {
            if (auto* Text = dynamic_cast<QGraphicsSimpleTextItem*>(Item)) Texts << Text->text();
            if (auto* Chart = dynamic_cast<QChart*>(Item)) {
                Areas.push_back(Chart->mapRectToScene(Chart->plotArea()));
                for (QAbstractAxis* Axis : Chart->axes(Qt::Vertical))
                    if (Axis->titleText() == QLatin1String("power")) PowerTop = static_cast<QValueAxis*>(Axis)->max();
            }
        }
        const QString Alpha = QStringLiteral("0.05").replace(QLatin1Char('.'), QLocale::system().decimalPoint());
        QVERIFY2(Texts.contains(QStringLiteral("power: the share of repetitions whose p-value is at most α = ") + Alpha +
                                QStringLiteral("; band: its 95 % Wilson interval")),
                 qPrintable(Texts.join(QLatin1Char('|'))));
        QCOMPARE(static_cast<int>(Areas.size()), 2);
        QCOMPARE(Areas[0].left(), Areas[1].left());
        QCOMPARE(Areas[0].right(), Areas[1].right());
        QVERIFY(PowerTop > 1);
    }

    // A crowd of points is drawn in smaller, translucent discs, on screen and
    // in the SVG, so that where they crowd shows; the 2000 of a run stay solid.
    void crowdsOfPointsAreDrawnTranslucent() {
        std::vector<Real> Xs, Ys;
        for (int I = 0; I < 5000; ++I) {
            Xs.push_back(I);
            Ys.push_back(I % 11);
        }
        SampleScene Crowd(RealRecord(Xs, Ys), QLocale::system());
        const PointLayer* Points = PanelsOf(Crowd).front().Points;
        QVERIFY(Points->Radius() < MarkerReach && Points->Opacity() < 1);
        const QTemporaryDir Folder;
        const QString File = Folder.filePath(QStringLiteral("crowd.svg"));
        PlotFile(File).Write(Crowd);
        QFile Svg(File);
        QVERIFY(Svg.open(QIODevice::ReadOnly));
        QVERIFY(Svg.readAll().contains("fill-opacity=\"0.35\""));
        SampleScene Run(RecordOf(RunRowOf(RunId::XShape)), QLocale::system());
        QCOMPARE(PanelsOf(Run).front().Points->Opacity(), 1.0);
        QCOMPARE(PanelsOf(Run).front().Points->Radius(), MarkerReach);
    }

    // The X-shape without noise spans the plot area corner to corner: ink
    // along both diagonals, none inside the four triangles between them.
    void xShapeFillsTheDiagonalsOnly() {
        SampleScene Scene(RecordOf(RunRowOf(RunId::XShape), "0"), QLocale::system());
        Scene.Resize(PlotSize);
        const QImage Image = RenderedImage(Scene);
        const QRectF Area = PanelsOf(Scene).front().Area;
        const auto At = [&Area](double U, double V) {
            return QPointF(Area.left() + U * Area.width(), Area.top() + V * Area.height());
        };
        for (double T = 0.05; T < 1; T += 0.1) {
            QVERIFY2(InkAround(Image, At(T, T), 2), qPrintable(QStringLiteral("falling diagonal at %1").arg(T)));
            QVERIFY2(InkAround(Image, At(T, 1 - T), 2), qPrintable(QStringLiteral("rising diagonal at %1").arg(T)));
        }
        for (const QPointF& Inside : {At(0.5, 0.15), At(0.5, 0.85), At(0.15, 0.5), At(0.85, 0.5)})
            QVERIFY(!InkAround(Image, Inside, 25));
    }

    // With data from 0 to 1, the points (0, 0) and (1, 1) sit in the plot
    // area's corners, whole, and a point at (0.25, 0.75) a quarter across
    // and a quarter down between them; the tick labels read "0.2" in the
    // user's notation.
    void aKnownPointAtItsPixelAndTicksInTheUsersNotation() {
        SampleScene Scene(RealRecord({0, 1, 0.25L}, {0, 1, 0.75L}), QLocale::system());
        Scene.Resize(PlotSize);
        const QImage Image = RenderedImage(Scene);
        const Panel Only = PanelsOf(Scene).front();
        const QRectF Area = Only.Area;
        const QPointF Low = Only.Pixel(0, 0), High = Only.Pixel(1, 1);
        QVERIFY(QLineF(Low, Area.bottomLeft()).length() < 3 * MarkerReach);
        QVERIFY(QLineF(High, Area.topRight()).length() < 3 * MarkerReach);
        const QPoint Point = PixelAt(QPointF(Low.x() + (High.x() - Low.x()) / 4, High.y() + (Low.y() - High.y()) / 4));
        QVERIFY(Near(Image.pixelColor(Point), PointColour()));
        QVERIFY(!InkAround(Image, QPointF(Area.center()), 20));

        QString Error;
        const QStringList Texts = WrittenTexts(Scene, &Error);
        QCOMPARE(Error, QString());
        const QString Sep = QLocale::system().decimalPoint();
        const QString Other = Sep == QLatin1String(".") ? QStringLiteral(",") : QStringLiteral(".");
        QVERIFY(Texts.contains(QStringLiteral("0") + Sep + QStringLiteral("2")));
        QVERIFY(!Texts.contains(QStringLiteral("0") + Other + QStringLiteral("2")));
    }

    // The caption as the window shows the values: its display form, the
    // user's separator, the fields' labels; the SVG writes each line out.
    void captionHoldsTheMeasuresAsDisplayed() {
        PlotRecord Record = RecordOf(RunRowOf(RunId::CmplxLog));
        Record.Measures.push_back({Quantity::SX, 2.5L});
        Record.Measures.push_back({Quantity::SY, 1 / 3.0L});
        const auto Shown = [&Record](int K) {
            return QString::fromStdString(RealToStr(Record.Measures[K].Value, Separator()));
        };
        const QString Sep = QString::fromStdString(Separator());
        const QStringList Lines = {
            QStringLiteral("Cmplx log"),
            QStringLiteral("N = 900   noise = 0") + Sep + QStringLiteral("05"),
            QStringLiteral("distCoh Tot: %1   Re: %2   Im: %3").arg(Shown(0), Shown(1), Shown(2)),
            QStringLiteral("simCoh Tot: %1   Re: %2   Im: %3").arg(Shown(3), Shown(4), Shown(5)),
            QStringLiteral("fitted sx: 2") + Sep + QStringLiteral("5   sy: 0") + Sep + QStringLiteral("33333333333333"),
        };
        SampleScene Scene(Record, QLocale::system());
        QCOMPARE(Scene.Caption(), Lines);

        QString Error;
        const QStringList Texts = WrittenTexts(Scene, &Error);
        QCOMPARE(Error, QString());
        for (const QString& Line : Lines) QVERIFY2(Texts.contains(Line), qPrintable(Line));
    }

    // A sample of one value still shows its point, at the middle of the
    // axes; values a plot cannot hold give a note instead of a chart.
    void degenerateAndHugeSamples() {
        SampleScene Single(RealRecord({5, 5}, {-2, -2}), QLocale::system());
        Single.Resize(PlotSize);
        const QImage Image = RenderedImage(Single);
        const QRectF Area = PanelsOf(Single).front().Area;
        QVERIFY(Near(Image.pixelColor(PixelAt(Area.center())), PointColour()));

        SampleScene Huge(RealRecord({1, 2}, {1e301L, 1}), QLocale::system());
        Huge.Resize(PlotSize);
        QVERIFY(PanelsOf(Huge).empty());
        QCOMPARE(Huge.Caption().front(), QStringLiteral("points"));
        QVERIFY(!RenderedImage(Huge).isNull());

        // Values all too small for an axis's steps would sit at 0 on axes
        // of −1 to 1: a note says so instead; beside larger ones, or as
        // zeros, they are shown.
        SampleScene Tiny(RealRecord({1e-290L, 3e-290L}, {1, 2}), QLocale::system());
        QVERIFY(PanelsOf(Tiny).empty());
        SampleScene Mixed(RealRecord({1e-290L, 1}, {0, 0}), QLocale::system());
        QVERIFY(!PanelsOf(Mixed).empty());
    }

    // PNG and SVG by the name; any other name, or a path that cannot be
    // written, is refused with a message that names the file.
    void plotFiles() {
        SampleScene Scene(RecordOf(RunRowOf(RunId::Paraboloid)), QLocale::system());
        Scene.Resize(QSizeF(640, 400));
        QTemporaryDir Folder;
        const QString Png = Folder.filePath(QStringLiteral("p.PNG"));
        PlotFile(Png).Write(Scene);
        QImageReader Reader(Png);
        QCOMPARE(Reader.format(), QByteArray("png"));
        QCOMPARE(Reader.size(), QSize(640, 400));

        QString Error;
        WrittenTexts(Scene, &Error);
        QCOMPARE(Error, QString());

        const std::pair<QString, QString> Refused[] = {
            {Folder.filePath(QStringLiteral("p.jpg")), QStringLiteral("a plot is written as .png or .svg")},
            {Folder.filePath(QStringLiteral("missing/p.png")), QStringLiteral("No such file or directory")},
        };
        for (const auto& [Name, Reason] : Refused) {
            try {
                PlotFile Plot(Name);
                QFAIL(qPrintable(Name + QStringLiteral(" accepted")));
            } catch (const PlotFileError& Failure) {
                QCOMPARE(QString::fromStdString(Failure.what()), QStringLiteral("cannot write ") + Name + QStringLiteral(": ") + Reason);
            }
        }
        QVERIFY(!QFile::exists(Folder.filePath(QStringLiteral("p.jpg"))));
    }
};

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ParvelinApplication Application(argc, argv);
    PlotTest Test;
    return QTest::qExec(&Test, argc, argv);
}

#include "plot_test.moc"
