// The permutation tests of a sample's measures: a p-value for every measure
// computed, for the tool's runs and analyses alike.
#pragma once

#include <cstdint>
#include <vector>

#include "run/AnalysisOptions.h"
#include "run/JobControl.h"
#include "run/Quantity.h"
#include "run/Run.h"
#include "engine/Engine.h"

namespace parvelin {

// The largest sample a permutation test on stored matrices takes (the sorted
// tests of the distance measures, of one coordinate a side, store none): it
// keeps the centred N×N matrices of both sides (six of them for a complex
// sample, 1.5 GB at this N), and each permutation reads them all once.
constexpr int MaxPermutationRows = 4000;

// What of a sample decides how its permutation tests run, known to a front
// end before it makes the sample.
struct SampleDimensions {
    int Rows = 0;
    int P = 1;  // coordinates of X
    int Q = 1;  // coordinates of Y
    bool Complex = false;
};

// Whether Options asks for a permutation test on stored N×N matrices of more
// than MaxPermutationRows rows: the one rule by which every front end refuses
// an analysis before computing anything. Only the sorted tests store none:
// those of the real distance correlation and R*, one coordinate a side.
bool PermutationTestTooLarge(const AnalysisOptions& Options, const SampleDimensions& Sample);

// The bytes of the N×N matrices that the permutation tests of Options hold
// at once: the least memory they need beyond the sample, for telling before
// they start whether they can fit. The tests run one after another; a
// complex sample's keep three pairs of matrices (the sides and the parts of
// the coherence), a real one's a pair; the sorted tests and the scale fits'
// keep none of this kind.
double PermutationMatrixBytes(const AnalysisOptions& Options, const SampleDimensions& Sample);

// A seed from the clock, for a test or a study run without one; the output
// names it.
std::uint32_t ClockSeed();

struct PValue {
    Quantity What;
    std::int64_t AtLeastObserved = 0;  // permuted statistics at or above the observed one
    Real Value = 1;                     // (1 + AtLeastObserved) / (1 + permutations)
};

struct PermutationOutcome {
    std::int64_t Permutations = 0;
    std::uint64_t Seed = 0;
    std::vector<PValue> PValues;  // in the order of the measures
};

// Tests the measures that Options asks for, Options.Permutations orders drawn
// from Options.PermutationSeed or, without one, from the clock's, on Pool;
// with Options.Fit every permutation repeats the fit on an engine on Path.
// The control hears the progress and cancels; its shares deal the
// permutations out to the processes of a job.
PermutationOutcome TestPermutations(const RunSample& Sample, const AnalysisOptions& Options, StatisticsPath Path,
                                    WorkerPool& Pool, const JobControl& Control);

}  // namespace parvelin
