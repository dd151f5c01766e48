// One analysis of a sample in memory: the measures asked for, at the given
// scales or fitted, the variance guard's zeros explained, and the
// permutation tests. A front end calls it through the analysis job
// (run/AnalysisJob.h), which reads, checks and splits the sample first and
// judges the notes after; a study's units and any command that analyses many
// samples of its own call it directly.
#pragma once

#include <optional>
#include <vector>

#include "run/AnalysisOptions.h"
#include "run/JobControl.h"
#include "run/PermutationTests.h"
#include "run/Run.h"
#include "run/ScaleFit.h"
#include "engine/Engine.h"

namespace parvelin {

// A measure that is 0 because a side's variance fell below the statistics'
// threshold although the side is not constant: the statistic's rule, but
// rarely what the user wants.
struct GuardedVariance {
    Quantity What;    // the measure
    bool Similarity;  // the similarity variance, else the distance variance
    int Side;         // 0 for X, 1 for Y
    Real Variance;    // the side's own variance, its covariance with itself
    // The bound it fell below: EPS, or for the bias-corrected and the
    // partial measure EPS times the side's variance unit, the square of its
    // mean distance (stats/BiasCorrected.h), whatever the units.
    Real Threshold;
    // The side's largest coordinate range (of a part, for a complex side):
    // its distances lie between this and its square root of P times it, so
    // it tells distances that are tiny against the scale from huge ones.
    Real Spread;
    // Of the bias-corrected and the partial measure: the side's U-centred
    // variance once standardized, and its threshold then (the same, for a
    // standardized sample). Below it too, the side's distances are nearly
    // sums of one length per observation, which the U-centring removes
    // whatever the units; above it, its coordinates' units differ so widely
    // that the largest hide the rest.
    std::optional<Real> StandardizedVariance;
    std::optional<Real> StandardizedThreshold;
    // Of the similarity measure after a fit: the side's fitted scale.
    std::optional<Real> FittedScale;
};

// A partial distance correlation that is 0 by its definition: R* of the side
// (0 for X, 1 for Y) with Z is ±1, so the denominator
// √((1 − R*xz²)(1 − R*yz²)) vanishes.
struct ExplainedByZ {
    int Side;
    Real Correlation;  // the side's R* with Z
};

struct AnalysisRecord {
    RunSample Sample;  // as analysed: standardized on request
    // The measures in the order computed, with the fitted scales (SX, SY)
    // before the fitted measure.
    std::vector<Reading> Results;
    std::optional<ScaleFitSummary> Fit;
    // How the engine computed each kind of measure, if it was computed.
    std::optional<StatisticMethod> DistanceMethod;
    std::optional<StatisticMethod> SimilarityMethod;
    std::optional<StatisticMethod> BiasCorrectedMethod;
    std::optional<StatisticMethod> PartialMethod;
    std::vector<GuardedVariance> Guarded;
    std::vector<ExplainedByZ> Explained;
    std::optional<PermutationOutcome> Permutations;
    // The t or the chi-square test's p-value, of the bias-corrected measure.
    std::optional<Reading> TestPValue;
};

// The path a front end gives the engine for a sample of N rows: up to the
// window's largest sample the fast path, whose results are the window's to
// the bit; beyond, N×N matrices would not fit in memory and the large-sample
// paths take over.
StatisticsPath AnalysisPath(int N);

// Analyses the sample (at least 2 rows, at least 4 for the bias-corrected
// and the partial measure and their tests, which take a real sample and,
// for the partial one, its Z; a complex sample has the same shape in all
// four parts) on the engine: the analysis of one sample in memory, which a
// job (run/AnalysisJob.h) runs after its checks. The observer hears of the
// sample as analysed and of each result; the control stops the long steps
// and hears their progress.
// Computation errors escape as FloatError; a permutation test on stored
// matrices of more than MaxPermutationRows rows (PermutationTestTooLarge)
// is the caller's to refuse.
// The sample is taken by value, so that a caller that needs it no more can
// move it in and a large sample is not held twice.
AnalysisRecord AnalyzeSample(RunSample Sample, const AnalysisOptions& Options, Engine& E,
                             const JobControl& Control, RunObserver& Observer);
AnalysisRecord AnalyzeSample(RunSample Sample, const AnalysisOptions& Options, Engine& E,
                             const JobControl& Control = JobControl());

}  // namespace parvelin
