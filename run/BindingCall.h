// What the language bindings (the Python module, the R package) share of an
// analysis call: one measure by its name and its test's arguments turned into
// the job's options, the faults among them as the job would refuse them (so
// a binding refuses before it converts a sample), the record's values and
// p-values in the order the bindings return them, and the names by which a
// binding knows a refusal and a note. Each binding words them itself.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "run/Analysis.h"
#include "run/AnalysisChecks.h"
#include "run/AnalysisNotes.h"
#include "run/AnalysisOptions.h"

namespace parvelin {

struct BindingCall {
    std::string Measure = "distance";  // a name of MeasureNames
    std::string Test = "permutation";  // a name of TestNames
    bool Fit = false;
    std::int64_t Permutations = 0;  // 0: no permutation test
    std::uint32_t Seed = 0;         // of the permutation test
    Real Alpha = 2;
    Real SX = 1;
    Real SY = 1;
};

// The job's options of the call; an unknown measure or test is refused with
// std::invalid_argument naming the argument.
AnalysisOptions BindingOptions(const BindingCall& Call);

// The first fault among the arguments as given (a seed, z, a scale and
// Permutations drawn at all), or none.
std::optional<AnalysisFault> BindingFault(const BindingCall& Call, bool SeedGiven, bool Given, bool ScalesGiven);

// The measure's readings in the order computed: the correlation, or the
// coherence's total, real and imaginary share; without the fitted scales.
std::vector<Reading> MeasuredReadings(const AnalysisRecord& Record);

// The test's p-values: the permutation test's, one per measured reading, or
// the t or chi-square test's of the first; empty without a test.
std::vector<Reading> TestPValues(const AnalysisRecord& Record);

// "fault", "too few rows", "permutation test too large", ...
const char* NameOf(RefusalKind Kind);

// "guard" (a measure 0 by the variance threshold), "explained" (the partial
// measure's 0 by its definition), "header", "omitted".
const char* NameOf(NoteKind Kind);

}  // namespace parvelin
