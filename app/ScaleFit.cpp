/*
 * Fits the two scales by minimising negated statistics over log-scales, which keeps the scales
 * positive without constraining the search. FitScales runs Search twice on the same point and step
 * vectors; Search wraps an objective in a counter and hands it to HookeJeeves. Each objective goes
 * through AtScales, which converts the vector to scales and back, and leaves its statistics in the
 * shared RunState, overwriting those of the evaluation before.
 */
#include "app/ScaleFit.h"


#include "core/Elementary.h"
#include "core/FloatErrors.h"
#include "search/uHookeJeeves.h"

namespace parvelin {
namespace {

// The step size at which either search stops.
const Real EPS = 0.1L;

// The frame of every objective: the log-scales become scales for the
// evaluation and logarithms again afterwards, in place. The exponential may
// overflow or the logarithm meet a zero; either is raised before the value
// can go anywhere.
template <typename Evaluation>
Real AtScales(VVector& A, Evaluation Statistic) {
    ClearFloatErrors();
    A[1] = Exp(A[1]);
    A[2] = Exp(A[2]);
    RaiseFloatErrors();
    const Real Value = Statistic(A[1], A[2]);
    // Drops flags set while the statistic ran, so that the check below answers for the two
    // logarithms alone.
    ClearFloatErrors();
    A[1] = Ln(A[1]);
    A[2] = Ln(A[2]);
    RaiseFloatErrors();
    return Value;
}

Real RealCovariance(RunState& S, const Statistics& Stats, int Q, VVector& A) {
    return AtScales(A, [&](Real SX, Real SY) {
        // The returned correlation is ignored; the covariance arrives through the reference S.XY.
        Stats.SimCorr(S.N, 1, Q, S.Alpha, SX, SY, S.X, S.Y, S.XY, S.XX, S.YY);
        return -S.XY;
    });
}

Real RealCorrelation(RunState& S, const Statistics& Stats, int Q, VVector& A) {
    return AtScales(A, [&](Real SX, Real SY) {
        return -Stats.SimCorr(S.N, 1, Q, S.Alpha, SX, SY, S.X, S.Y, S.XY, S.XX, S.YY);
    });
}

void ComplexEvaluation(RunState& S, const Statistics& Stats, Real SX, Real SY) {
    Stats.SimCoh(S.N, 1, 1, S.Alpha, SX, SY, S.XRe, S.XIm, S.YRe, S.YIm, S.SimTotCoh, S.SimReCoh,
                 S.SimImCoh, S.XY);
}

FitPass Search(RunState& State, const Statistics& Stats, ScaleObjective Objective, VVector& P1,
               VVector& D1) {
    FitPass Pass;
    // Captures Pass by reference, so the count lands in the result that Search returns.
    const TFunc Counted = [&](VVector& A) {
        ++Pass.Evaluations;
        return Objective(State, Stats, A);
    };
    HookeJeeves(2, P1, D1, Counted, Pass.R, EPS);
    Pass.LogSX = P1[1];
    Pass.LogSY = P1[2];
    Pass.StepSX = D1[1];
    Pass.StepSY = D1[2];
    return Pass;
}

}  // namespace

Real FHJSimCov(RunState& State, const Statistics& Stats, VVector& A) {
    return RealCovariance(State, Stats, 1, A);
}

Real FHJSimCorr(RunState& State, const Statistics& Stats, VVector& A) {
    return RealCorrelation(State, Stats, 1, A);
}

Real FHJ2SimCov(RunState& State, const Statistics& Stats, VVector& A) {
    return RealCovariance(State, Stats, 2, A);
}

Real FHJ2SimCorr(RunState& State, const Statistics& Stats, VVector& A) {
    return RealCorrelation(State, Stats, 2, A);
}

Real FHJ3SimCov(RunState& State, const Statistics& Stats, VVector& A) {
    return AtScales(A, [&](Real SX, Real SY) {
        ComplexEvaluation(State, Stats, SX, SY);
        return -State.XY;
    });
}

Real FHJ3SimCorr(RunState& State, const Statistics& Stats, VVector& A) {
    return AtScales(A, [&](Real SX, Real SY) {
        ComplexEvaluation(State, Stats, SX, SY);
        return -State.SimTotCoh;
    });
}

ScaleFitSummary FitScales(RunState& State, const Statistics& Stats, ScaleObjective Covariance,
                          ScaleObjective Correlation) {
    VVector P1{};
    VVector D1{};
    P1[1] = 0;
    P1[2] = 0;
    // A step of 1 in the logarithm multiplies or divides a scale by e, so the first trials around
    // scale 1 lie near 2.718 and 0.368.
    D1[1] = 1;
    D1[2] = 1;
    ScaleFitSummary Summary;
    Summary.Covariance = Search(State, Stats, Covariance, P1, D1);
    // P1 and D1 are not reset, so this pass inherits both the point and the step sizes the first
    // one left.
    Summary.Correlation = Search(State, Stats, Correlation, P1, D1);
    ClearFloatErrors();
    Summary.SX = Exp(P1[1]);
    Summary.SY = Exp(P1[2]);
    RaiseFloatErrors();
    return Summary;
}

}  // namespace parvelin
