// One unit of a study: the run's sample at one noise level drawn from the
// unit's seed, analysed as the tool's run analyses it (run/Analysis.h):
// every chosen measure and its permutation test.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "run/AnalysisOptions.h"
#include "run/Study.h"
#include "engine/Engine.h"

namespace parvelin {

struct UnitOutcome {
    std::vector<Real> Values;   // per measure, in the request's order
    std::vector<Real> PValues;
};

// The analysis the tool's run gives a unit's sample with --permutations:
// the measures at the request's exponent and scales, or fitted; Seed draws
// the permutations.
AnalysisOptions UnitAnalysis(const StudyRequest& Request, std::uint64_t Seed);

// The unit's sample and values are those of the run at this noise with the
// unit's seed (its sample size N). The tests run on the engine's pool; a set
// Cancel flag stops them with Cancelled.
UnitOutcome RunStudyUnit(const StudyRequest& Request, int N, int Level, int Repetition, Engine& E,
                         const std::atomic<bool>* Cancel);

}  // namespace parvelin
