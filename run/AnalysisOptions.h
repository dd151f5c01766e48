// What an analysis of a sample computes: the measures, their parameters, the
// scale fit, the standardization and the test of independence. The command-line
// tool fills it from its options, a run from its inputs.
#pragma once

#include <cstdint>
#include <optional>

#include "core/uVecMat.h"

namespace parvelin {

// How the measures are tested: by permuting Y's rows, or from the
// bias-corrected distance correlation alone by Székely and Rizzo's t-test or
// Shen, Panda and Vogelstein's chi-square test (stats/IndependenceTests.h).
enum class IndependenceTest { Permutation, T, ChiSquare };

struct AnalysisOptions {
    bool Distance = true;  // which measures to compute
    bool Similarity = true;
    // Real samples of at least 4 rows only; partial takes the sample's Z.
    bool BiasCorrected = false;
    bool Partial = false;
    Real Alpha = 2;
    Real SX = 1;  // the scales of the similarity measure, unless it is fitted
    Real SY = 1;
    bool Fit = false;          // fit both scales, as the window's check box does
    bool Standardize = false;  // each coordinate divided by its standard deviation first
    IndependenceTest Test = IndependenceTest::Permutation;
    std::int64_t Permutations = 0;  // of the permutation test; 0: no permutation test
    std::optional<std::uint64_t> PermutationSeed;  // none: a seed from the clock
};

}  // namespace parvelin
