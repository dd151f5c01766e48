// The charts that show a sample, left to right:
// - a real sample with one response coordinate: a scatter of Y against X;
// - a real sample with two (the paraboloid): the points (Y1, Y2) coloured
//   by the height X, and the colour bar of the height;
// - a complex sample: the grid X and its image Y in the complex plane, each
//   point coloured by its place in X, so that the map can be followed from
//   one panel to the other.
// Each chart has its own axes with ticks and labels in the given locale.
#pragma once

#include <vector>

#include "run/Run.h"
#include "plot/ChartParts.h"

QT_BEGIN_NAMESPACE
class QChart;
QT_END_NAMESPACE

namespace parvelin {

struct SamplePanel {
    QChart* Chart;     // for the caller to own: a scene takes it
    double Width = 0;  // fixed, in pixels; 0: an equal share of the width left
};

// Whether the sample has observations and every value the panels would show
// is finite and within PlotLimit.
bool Plottable(const RunSample& Sample);

// The panels of a plottable sample.
std::vector<SamplePanel> SamplePanels(const RunSample& Sample, const PanelStyle& Style);

}  // namespace parvelin
