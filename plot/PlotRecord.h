// What a plot of a sample shows: the sample and the values of its caption.
// The window and the tool fill it from a run or a table; it holds no Qt
// type, so that the numerics behind it stay free of the toolkit.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "run/Run.h"

namespace parvelin {

struct PlotRecord {
    std::string Title;              // the run's name, or the table's file
    RunSample Sample;
    std::optional<Real> Noise;      // the noise amplitude of a run
    std::vector<Reading> Measures;  // the results and fitted scales, as computed
};

// The caption, line by line: the title; "N = 2000   noise = 0.1"; the
// distance measure; the similarity measure; the fitted scales. Values are in
// the window's display form with the given decimal separator, labelled as
// the window labels their fields; a line with nothing to show is left out.
std::vector<std::string> CaptionLines(const PlotRecord& Record, const std::string& DecimalSeparator);

}  // namespace parvelin
