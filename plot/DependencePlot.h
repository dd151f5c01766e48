// What a plot of a dependence matrix shows, free of Qt: the heatmap of the
// first measure in the clustering's order, the ranked bars of a screening,
// or the horseshoe of each pair's measure against its |r|.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "dependence/DependenceMatrix.h"

namespace parvelin {

struct DependencePlot {
    enum class Kind { Heatmap, Bars, Horseshoe };
    Kind Shown = Kind::Heatmap;
    std::string Title;
    std::string Measure;  // the first measure's name
    // Heatmap: the columns in order, the values row by row in that order
    // (none on the diagonal and for pairs not computed), and the pairs whose
    // adjusted p-value is below 0.05. Bars: the best-ranked columns, a value
    // and a mark each.
    std::vector<std::string> Names;
    std::vector<std::optional<double>> Values;
    std::vector<bool> Marked;
    bool Tested = false;  // whether a test gave q-values to mark
    // Horseshoe: each pair's |pearson| and first measure.
    std::vector<double> AbsPearson;
};

// The most bars a screening's plot shows.
constexpr int MostBars = 40;

// The plot of a record: Names of the paired columns, AgainstNames of the
// group (empty without one).
DependencePlot DependencePlotOf(const std::vector<std::string>& Names, const std::vector<std::string>& AgainstNames,
                                const DependenceRequest& Request, const DependenceRecord& Record, bool Horseshoe);

}  // namespace parvelin
