// What an analysis of a sample computes: the measures, their parameters, the
// scale fit, the standardization and the permutation test. The command-line
// tool fills it from its options, a run from its inputs.
#pragma once

#include <cstdint>
#include <optional>

#include "core/uVecMat.h"

namespace parvelin {

struct AnalysisOptions {
    bool Distance = true;  // which measures to compute
    bool Similarity = true;
    Real Alpha = 2;
    Real SX = 1;  // the scales of the similarity measure, unless it is fitted
    Real SY = 1;
    bool Fit = false;          // fit both scales, as the window's check box does
    bool Standardize = false;  // each coordinate divided by its standard deviation first
    std::int64_t Permutations = 0;  // of the permutation test; 0: no test
    std::optional<std::uint32_t> PermutationSeed;  // none: a seed from the clock
};

}  // namespace parvelin
