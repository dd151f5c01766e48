/*
 * Finds the two similarity scales by searching over their logarithms, so that no trial point can
 * stand for a negative scale. FitScales runs two passes on the same point and step vectors, which
 * the search updates in place. Each trial passes through a wrapper that checks for cancelling,
 * counts and reports, and then reaches FitObjective, which negates the measure because the search
 * minimises.
 */
#include "run/ScaleFit.h"

#include "core/Elementary.h"
#include "core/FloatErrors.h"
#include "search/uHookeJeeves.h"

namespace parvelin {
namespace {

Real Measure(Engine& E, const FitSample& Sample, Real Alpha, FitMeasure Kind, Real SX, Real SY) {
    if (Sample.Complex) {
        const CoherenceResult C = E.SimCoh(Sample.X, Sample.Y, Alpha, SX, SY);
        return Kind == FitMeasure::Covariance ? C.TotCovar : C.Tot;
    }
    const CorrelationResult C = E.SimCorr(Sample.X.Re, Sample.Y.Re, Alpha, SX, SY);
    return Kind == FitMeasure::Covariance ? C.XY : C.R;
}

struct Search {
    Engine& E;
    const FitSample& Sample;
    Real Alpha;
    const FitOptions& Options;
    int Done = 0;  // evaluations of the passes before

    // P1 and D1 carry the start in and the end out. Done grows only once the search has returned,
    // so after a first pass of 40 evaluations the third of the next reports a total of 43.
    FitPass Run(int Pass, FitMeasure Kind, VVector& P1, VVector& D1) {
        FitPass Result;
        FitProgress Progress;
        Progress.Pass = Pass;
        const TFunc Counted = [&](VVector& A) {
            if (Options.Cancel != nullptr && Options.Cancel->load()) throw Cancelled();
            const Real Value = FitObjective(E, Sample, Alpha, Kind, A);
            ++Result.Evaluations;
            if (Options.Progress) {
                // The first evaluation sets the best outright; otherwise the initial 0 would hide
                // measures that are all negative.
                if (Result.Evaluations == 1 || -Value > Progress.BestMeasure) Progress.BestMeasure = -Value;
                Progress.Evaluations = Result.Evaluations;
                Progress.TotalEvaluations = Done + Result.Evaluations;
                Options.Progress(Progress);
            }
            return Value;
        };
        HookeJeeves(2, P1, D1, Counted, Result.R, Options.StopStep);
        Done += Result.Evaluations;
        Result.LogSX = P1[1];
        Result.LogSY = P1[2];
        Result.StepSX = D1[1];
        Result.StepSY = D1[2];
        return Result;
    }
};

}  // namespace

// The exponential may overflow or the logarithm meet a zero; either is raised
// before the value can go anywhere.
Real FitObjective(Engine& E, const FitSample& Sample, Real Alpha, FitMeasure Kind, VVector& A) {
    // Cleared first so that an error left by earlier arithmetic is not raised as one of these
    // exponentials'.
    ClearFloatErrors();
    A[1] = Exp(A[1]);
    A[2] = Exp(A[2]);
    RaiseFloatErrors();
    const Real Value = -Measure(E, Sample, Alpha, Kind, A[1], A[2]);
    ClearFloatErrors();
    A[1] = Ln(A[1]);
    A[2] = Ln(A[2]);
    RaiseFloatErrors();
    return Value;
}

ScaleFitSummary FitScales(Engine& E, const FitSample& Sample, Real Alpha, const FitOptions& Options) {
    VVector P1{};
    VVector D1{};
    P1[1] = Options.LogSX;
    P1[2] = Options.LogSY;
    D1[1] = Options.StepSX;
    D1[2] = Options.StepSY;
    Search Searches{E, Sample, Alpha, Options};
    ScaleFitSummary Summary;
    Summary.Covariance = Searches.Run(1, FitMeasure::Covariance, P1, D1);
    // Starts with the steps the first pass ended on, not the ones in Options: a step of 1 halved
    // until it is at most 0.1 arrives here as 0.0625.
    Summary.Correlation = Searches.Run(2, FitMeasure::Correlation, P1, D1);
    ClearFloatErrors();
    Summary.SX = Exp(P1[1]);
    Summary.SY = Exp(P1[2]);
    RaiseFloatErrors();
    return Summary;
}

}  // namespace parvelin
