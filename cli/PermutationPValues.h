// The permutation tests a command adds to its report: a p-value for every
// measure it printed, and the test's size and seed.
#pragma once

#include <cstdint>

#include "run/Run.h"
#include "cli/CommandWatch.h"
#include "cli/Report.h"
#include "engine/Engine.h"

namespace parvelin {

// The largest sample a permutation test takes: it keeps the centred N×N
// matrices of both sides (six of them for a complex sample, 1.5 GB at this
// N), and each permutation reads them all once.
constexpr int MaxPermutationRows = 4000;

struct PermutationRequest {
    std::int64_t Permutations = 0;
    std::uint32_t Seed = 0;
    bool Distance = true;  // which measures were printed
    bool Similarity = true;
    // The similarity measure at fitted scales: every permutation repeats the
    // fit, on an engine on Path; else it is tested at SX and SY.
    bool Fit = false;
    StatisticsPath Path = StatisticsPath::Fast;
    Real Alpha = 2;
    Real SX = 1;
    Real SY = 1;
};

// A seed from the clock, for a test run without --seed; the report names it.
std::uint32_t ClockSeed();

// Runs the tests on Pool with the watch's progress bar and cancel flag, and
// adds "permutations", "permutationSeed" and the p-values to Out.
void AddPermutationTests(const PermutationRequest& Request, const RunSample& Sample, CommandWatch& Watch,
                         WorkerPool& Pool, Report& Out);

}  // namespace parvelin
