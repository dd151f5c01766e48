// The names by which the bindings (Python, R) ask for a measure and a test:
// the tool's --measure and --test words, turned into an analysis's options.
#pragma once

#include <cstdint>
#include <string>

#include "run/AnalysisOptions.h"

namespace parvelin {

// "permutation", "t" or "chi-square"; any other name is refused
// (std::invalid_argument) with a message naming the argument "test".
IndependenceTest TestNamed(const std::string& Test);

// One measure, "distance", "bias-corrected", "partial" or "similarity",
// tested with the given permutations (0: no permutation test) and refitted
// on each with Fit; any other name is refused with a message naming the
// argument "measure".
AnalysisOptions MeasureOptions(const std::string& Measure, bool Fit, std::int64_t Permutations);

}  // namespace parvelin
