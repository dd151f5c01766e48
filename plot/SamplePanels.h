// The charts that show a sample, left to right:
// - a real sample with one response coordinate: a scatter of Y against X;
// - a real sample with two (the paraboloid): the points (Y1, Y2) coloured
//   by the height X, and the colour bar of the height;
// - a complex sample: the grid X and its image Y in the complex plane, each
//   point coloured by its place in X, so that the map can be followed from
//   one panel to the other.
// Each chart has its own axes with ticks and labels in the given locale; the
// complex planes, and real coordinates that share a unit, are drawn at one
// scale across and up.
#pragma once

#include <memory>
#include <vector>

#include "plot/ColourBar.h"
#include "plot/PlotRecord.h"
#include "plot/ScatterPanel.h"

namespace parvelin {

struct SamplePanels {
    std::vector<std::unique_ptr<ScatterPanel>> Scatters;
    std::unique_ptr<ColourBar> Bar;  // for a height
};

// Whether the sample has observations, every value the panels would show is
// finite and within PlotLimit, and no column they show is all below
// PlotNegligible in magnitude without being 0.
bool Plottable(const RunSample& Sample);

// The panels of a plottable sample.
SamplePanels PanelsOf(const PlotRecord& Record, const PanelStyle& Style);

}  // namespace parvelin
