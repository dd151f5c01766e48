/*
 * Turns a recorded sample into the panels that show it. PanelsOf chooses the real or the complex
 * layout, which copies columns of the sample into a ScatterData and builds its panels from that.
 * The coordinates cover every observation, while the colours cover only the drawn ones. Plottable
 * has to hold beforehand, since the layouts dereference the least and greatest value of a column.
 */
#include "plot/SamplePanels.h"

#include <algorithm>
#include <cmath>

#include "plot/DrawnPoints.h"
#include "plot/PointColours.h"

namespace parvelin {
namespace {

Column ColumnOf(const SampleMatrix& M, int K) {
    Column Values(static_cast<std::size_t>(M.N()));
    // The matrix counts its rows and columns from 1, the column of values from 0.
    for (int I = 1; I <= M.N(); ++I) Values[I - 1] = static_cast<double>(M(I, K));
    return Values;
}

// Where each value lies between the least and the greatest, from 0 to 1.
double Position(double Value, double Low, double High) { return High > Low ? (Value - Low) / (High - Low) : 0.5; }

SamplePanels RealPanels(const PlotRecord& Record, const PanelStyle& Style) {
    const RunSample& Sample = Record.Sample;
    const std::vector<int> Drawn = DrawnPoints(Sample.N());
    SamplePanels Panels;
    ScatterData Data;
    Data.Drawn = Drawn;
    Data.EqualScales = Record.SharedUnit;
    // One response coordinate is drawn against X; with more, the first two span the plane and X
    // becomes the colour.
    if (Sample.Y.P() == 1) {
        Data.Xs = ColumnOf(Sample.X, 1);
        Data.Ys = ColumnOf(Sample.Y, 1);
        // Colours run parallel to Drawn, not to Xs: the layer pairs the n-th drawn point with the
        // n-th colour.
        Data.Colours.assign(Drawn.size(), PointColour().rgb());
        Data.XTitle = Record.XName.empty() ? QStringLiteral("X") : QString::fromStdString(Record.XName);
        Data.YTitle = Record.YName.empty() ? QStringLiteral("Y") : QString::fromStdString(Record.YName);
    } else {
        const Column Heights = ColumnOf(Sample.X, 1);
        const auto [Low, High] = std::minmax_element(Heights.begin(), Heights.end());
        // Colours are scaled to the range of the ticks, not of the data, and the bar receives the
        // same ticks, so that point and bar agree. With ticks from 0 to 2, a height of 0.5 lies at
        // 0.25.
        const AxisTicks Height = TicksFor(*Low, *High);
        for (const int I : Drawn)
            Data.Colours.push_back(HeightColour(Position(Heights[I], Height.Min, Height.Max)).rgb());
        Data.Xs = ColumnOf(Sample.Y, 1);
        Data.Ys = ColumnOf(Sample.Y, 2);
        Data.XTitle = QStringLiteral("Y1");
        Data.YTitle = QStringLiteral("Y2");
        Panels.Bar = std::make_unique<ColourBar>(Height, QStringLiteral("X (height)"), Style);
    }
    Panels.Scatters.push_back(std::make_unique<ScatterPanel>(Data, Style));
    return Panels;
}

SamplePanels ComplexPanels(const PlotRecord& Record, const PanelStyle& Style) {
    const RunSample& Sample = Record.Sample;
    ScatterData Grid;
    Grid.Drawn = DrawnPoints(Sample.N());
    Grid.Xs = ColumnOf(Sample.XRe, 1);
    Grid.Ys = ColumnOf(Sample.XIm, 1);
    // The extremes are taken over all observations, so the colours do not depend on which points
    // were drawn. A column of one single value puts every point at 0.5.
    const auto [ReLow, ReHigh] = std::minmax_element(Grid.Xs.begin(), Grid.Xs.end());
    const auto [ImLow, ImHigh] = std::minmax_element(Grid.Ys.begin(), Grid.Ys.end());
    for (const int I : Grid.Drawn)
        Grid.Colours.push_back(
            GridColour(Position(Grid.Xs[I], *ReLow, *ReHigh), Position(Grid.Ys[I], *ImLow, *ImHigh)).rgb());
    Grid.XTitle = QStringLiteral("Re X");
    Grid.YTitle = QStringLiteral("Im X");
    // Real and imaginary parts of one number share its unit.
    Grid.EqualScales = true;
    // The copy carries Drawn and Colours along, so an observation has the same colour in both
    // panels; only the coordinates and titles are replaced.
    ScatterData Image = Grid;
    Image.Xs = ColumnOf(Sample.YRe, 1);
    Image.Ys = ColumnOf(Sample.YIm, 1);
    Image.XTitle = QStringLiteral("Re Y");
    Image.YTitle = QStringLiteral("Im Y");
    SamplePanels Panels;
    Panels.Scatters.push_back(std::make_unique<ScatterPanel>(Grid, Style));
    Panels.Scatters.push_back(std::make_unique<ScatterPanel>(Image, Style));
    return Panels;
}

// Every value within PlotLimit, and no column whose values are all
// negligible without being 0: its points would all sit at 0.
bool WithinLimit(const SampleMatrix& M, int Columns) {
    for (int K = 1; K <= Columns; ++K) {
        double Largest = 0;
        bool NonZero = false;
        for (int I = 1; I <= M.N(); ++I) {
            const double Size = std::fabs(static_cast<double>(M(I, K)));
            // Written as a negated comparison so that a NaN, for which every comparison is false,
            // is rejected along with infinities.
            if (!(Size <= PlotLimit)) return false;
            Largest = std::max(Largest, Size);
            // Tests the value before its conversion to double, so that one which the conversion
            // turns into 0 still counts as non-zero.
            NonZero = NonZero || M(I, K) != 0;
        }
        // A column of zeros passes, and so does one with tiny values beside a single value of at
        // least PlotNegligible.
        if (NonZero && Largest < PlotNegligible) return false;
    }
    return true;
}

}  // namespace

bool Plottable(const RunSample& Sample) {
    if (Sample.N() == 0) return false;
    if (Sample.Complex)
        return WithinLimit(Sample.XRe, 1) && WithinLimit(Sample.XIm, 1) && WithinLimit(Sample.YRe, 1) &&
               WithinLimit(Sample.YIm, 1);
    // Checks just the columns RealPanels reads: the first of X and at most two of Y.
    return WithinLimit(Sample.X, 1) && WithinLimit(Sample.Y, std::min(Sample.Y.P(), 2));
}

SamplePanels PanelsOf(const PlotRecord& Record, const PanelStyle& Style) {
    return Record.Sample.Complex ? ComplexPanels(Record, Style) : RealPanels(Record, Style);
}

}  // namespace parvelin
