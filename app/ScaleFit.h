// The scale fit: the two scales of the similarity measure are fitted to the
// run's sample by two Hooke–Jeeves searches over their natural logarithms,
// the first maximising the covariance of the centred similarity matrices, the
// second, from where the first ended, the normalised measure.
#pragma once

#include "app/RunState.h"
#include "app/Statistics.h"
#include "core/uVecMat.h"

namespace parvelin {

// The objectives. Each takes the log-scales A[1], A[2], replaces them by the
// scales, evaluates the statistic on the sample in State, puts the logarithms
// back (so the search keeps ln(exp(a)), a up to rounding) and returns the
// negated statistic. They leave the statistics of the evaluation in State:
// XY, XX, YY for real samples, SimTotCoh, SimReCoh, SimImCoh, XY for complex
// ones. A scale that is not a finite Real raises a FloatError before the
// statistic runs.
using ScaleObjective = Real (*)(RunState& State, const Statistics& Stats, VVector& A);

Real FHJSimCov(RunState& State, const Statistics& Stats, VVector& A);     // −XY of SimCorr, P = Q = 1
Real FHJSimCorr(RunState& State, const Statistics& Stats, VVector& A);    // −SimCorr, P = Q = 1
Real FHJ2SimCov(RunState& State, const Statistics& Stats, VVector& A);    // −XY of SimCorr, P = 1, Q = 2
Real FHJ2SimCorr(RunState& State, const Statistics& Stats, VVector& A);   // −SimCorr, P = 1, Q = 2
Real FHJ3SimCov(RunState& State, const Statistics& Stats, VVector& A);    // −XY of SimCoh, P = Q = 1
Real FHJ3SimCorr(RunState& State, const Statistics& Stats, VVector& A);   // −SimTotCoh, P = Q = 1

// Where one search ended.
struct FitPass {
    Real LogSX = 0;       // the best log-scales
    Real LogSY = 0;
    Real StepSX = 0;      // the steps as last halved
    Real StepSY = 0;
    Real R = 0;           // the objective at the best point
    int Evaluations = 0;  // objective evaluations of the search
};

struct ScaleFitSummary {
    FitPass Covariance;   // first pass, from log-scales 0 with steps 1
    FitPass Correlation;  // second pass, from where the first ended
    Real SX = 1;          // the fitted scales, e to the second pass's log-scales
    Real SY = 1;

    // The minimum of the second pass: minus the fitted correlation or total
    // coherence.
    Real R() const { return Correlation.R; }
    int Evaluations() const { return Covariance.Evaluations + Correlation.Evaluations; }
};

// Fits the scales of the sample that State holds (N, Alpha and the sample of
// the objectives' kind). Afterwards State holds the statistics of the last
// evaluation, which in general is not the one at the fitted scales.
ScaleFitSummary FitScales(RunState& State, const Statistics& Stats, ScaleObjective Covariance,
                          ScaleObjective Correlation);

}  // namespace parvelin
