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
    // Whether the two coordinates of a real sample share a unit, so that its
    // plot draws both axes at one scale. A complex plane always does.
    bool SharedUnit = false;
    // The axes of a real sample of one coordinate a side, named after a
    // table's columns; "X" and "Y" when empty.
    std::string XName;
    std::string YName;
};

// The caption, line by line: the title; "N = 2000   noise = 0.1" (and,
// for a sample too large to draw whole, how many of its points are); the
// distance measure; the similarity measure; the fitted scales. Values are in
// the window's display form with the given decimal separator, labelled as
// the window labels their fields; a line with nothing to show is left out.
std::vector<std::string> CaptionLines(const PlotRecord& Record, const std::string& DecimalSeparator);

}  // namespace parvelin
