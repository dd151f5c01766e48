/*
 * Computes one distance or similarity measure of a sample, real or complex, and on request its
 * permutation test. Each entry point builds an engine on the path for the sample's size, ties the
 * cancel flag to it and only then measures; the test follows on the same engine's pool. A real
 * sample yields one value, a complex one three: total, real share, imaginary share.
 */
#include "python/Measures.h"

#include "run/FittedPermutations.h"
#include "engine/Engine.h"
#include "permutation/CentredTest.h"

namespace parvelin::python {
namespace {

// Up to the window's largest sample the statistics are the window's, to the
// bit; beyond it the large-sample paths take over, as in the tool.
StatisticsPath PathFor(const Sides& Sample) {
    return Sample.X.N() > MaxN ? StatisticsPath::Large : StatisticsPath::Fast;
}

FitSample FitSampleOf(const Sides& Sample) {
    return Sample.Complex ? ComplexFitSample(Sample.X, Sample.Y) : RealFitSample(Sample.X.Re, Sample.Y.Re);
}

std::vector<Real> Values(const CorrelationResult& R) { return {R.R}; }
std::vector<Real> Values(const CoherenceResult& C) { return {C.Tot, C.Re, C.Im}; }

Measured Fitted(Engine& E, const Sides& Sample, const MeasureRequest& Request, const std::atomic<bool>& Cancel) {
    FitOptions Options;
    Options.Cancel = &Cancel;
    Measured Out;
    Out.Fit = FitScales(E, FitSampleOf(Sample), Request.Alpha, Options);
    // The fit minimises, and R() is minus the measure at the fitted scales: an R() of -0.4 gives
    // the value 0.4.
    const Real Maximum = -Out.Fit->R();
    if (!Sample.Complex) {
        Out.Values = {Maximum};
        return Out;
    }
    // The shares at the fitted scales, and the fit's maximum as the total.
    const CoherenceResult C = E.SimCoh(Sample.X, Sample.Y, Request.Alpha, Out.Fit->SX, Out.Fit->SY);
    Out.Values = {Maximum, C.Re, C.Im};
    return Out;
}

// The distance measure uses neither alpha nor the scales. Only a fitted request fills the optional
// fit summary; the other branches return nullopt for it.
Measured MeasureOn(Engine& E, const Sides& S, const MeasureRequest& R, const std::atomic<bool>& Cancel) {
    if (R.Kind == MeasureKind::Distance)
        return {S.Complex ? Values(E.DistCoh(S.X, S.Y)) : Values(E.DistCorr(S.X.Re, S.Y.Re)), std::nullopt};
    if (R.Fit) return Fitted(E, S, R, Cancel);
    return {S.Complex ? Values(E.SimCoh(S.X, S.Y, R.Alpha, R.SX, R.SY))
                      : Values(E.SimCorr(S.X.Re, S.Y.Re, R.Alpha, R.SX, R.SY)),
            std::nullopt};
}

// Picks the kind and scales as MeasureOn does, so that the p-values belong to the statistic
// reported. SX and SY are read as given, so this serves requests without Fit.
CentredSides CentredOf(const Sides& S, const MeasureRequest& R) {
    if (R.Kind == MeasureKind::Distance)
        return S.Complex ? CentredSides::Distance(S.X, S.Y) : CentredSides::Distance(S.X.Re, S.Y.Re);
    return S.Complex ? CentredSides::Similarity(S.X, S.Y, R.Alpha, R.SX, R.SY)
                     : CentredSides::Similarity(S.X.Re, S.Y.Re, R.Alpha, R.SX, R.SY);
}

// The large-sample paths stop on the flag too.
void StopOn(Engine& E, const std::atomic<bool>& Cancel) {
    // Controls holds a pointer to the caller's flag, which must therefore outlive the engine's
    // work.
    large::Controls Controls;
    Controls.Cancel = &Cancel;
    E.SetLargeControls(Controls);
}

}  // namespace

Measured Measure(const Sides& Sample, const MeasureRequest& Request, const std::atomic<bool>& Cancel) {
    Engine E(PathFor(Sample));
    StopOn(E, Cancel);
    return MeasureOn(E, Sample, Request, Cancel);
}

Tested TestIndependence(const Sides& Sample, const MeasureRequest& Request, const TestRequest& Test,
                        const std::atomic<bool>& Cancel) {
    Engine E(PathFor(Sample));
    StopOn(E, Cancel);
    Tested Out;
    Out.Statistic = MeasureOn(E, Sample, Request, Cancel);
    PermutationControls Controls;
    Controls.Cancel = &Cancel;
    // With Fit the test gets the sample itself and alpha but no scales; otherwise it gets sides
    // already centred at the request's scales. Either way the flag arrives through Controls, as
    // the FitOptions passed here are the defaults.
    const PermutationTest Result =
        Request.Fit ? TestFittedPermutations(FitSampleOf(Sample), Request.Alpha, FitOptions(), E.Path(),
                                             Test.Permutations, Test.Seed, Controls, E.Pool())
                    : TestCentredSides(CentredOf(Sample, Request), Test.Permutations, Test.Seed, Controls, E.Pool());
    Out.PValues = Result.PValues;
    return Out;
}

}  // namespace parvelin::python
