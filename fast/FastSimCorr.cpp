/*
 * Computes the similarity correlation and coherence from kernels cached per side. A call hands
 * each cache its sample, looks for a remembered result, prepares the kernels, centres the new
 * ones, and then sums products of centred entries into moments. That order matters: Prepare works
 * on the sample UseSample took, and Centre on the entry Prepare made current. When a kernel is not
 * held, the reference loops give the result.
 */
#include "core/FloatErrors.h"
#include "fast/CentredSums.h"
#include "fast/FastLoops.h"
#include "stats/Centring.h"

namespace parvelin::fast {
namespace {

template <typename UseSides>
void WithSides(const KernelCache& A, const KernelCache& B, UseSides&& Use) {
    A.WithSide([&](auto& SideA) { B.WithSide([&](auto& SideB) { Use(SideA, SideB); }); });
}

// Σ x·y, Σ x² and Σ y² of two sides, summing squares only where they are not
// known yet.
PairSums SumSides(TwoShares& Shares, int N, KernelCache& X, KernelCache& Y) {
    PairSums Sums;
    // Read before the pass, because KnowSquareSum changes the answer. When a fit moves SX alone
    // and Y's square sum is already known, NeedX is true and NeedY false: the pass is asked for XY
    // and XX, and YY comes from the cache.
    const bool NeedX = !X.SquaresKnown(), NeedY = !Y.SquaresKnown();
    WithSides(X, Y, [&](auto& A, auto& B) { Sums = SumPair(Shares, N, A, B, NeedX, NeedY); });
    if (NeedX) X.KnowSquareSum(Sums.XX);
    if (NeedY) Y.KnowSquareSum(Sums.YY);
    Sums.XX = X.SquareSum();
    Sums.YY = Y.SquareSum();
    return Sums;
}

// The covariance and variances of two centred sides as VarCoVar leaves them.
Moments CentredMoments(TwoShares& Shares, int N, KernelCache& X, KernelCache& Y) {
    const Moments M = MomentsOf(N, SumSides(Shares, N, X, Y));
    RaiseFloatErrors();
    return M;
}

}  // namespace

CorrelationResult FastLoops::SimCorr(const SampleView& X, const SampleView& Y, Real Alpha, Real SX, Real SY) {
    ClearFloatErrors();
    // Both sides take their samples, so neither is skipped by the shortcut of ||.
    if (CorrX.UseSample(X, nullptr) | CorrY.UseSample(Y, nullptr)) CorrResults.Forget();
    if (const CorrelationResult* Kept = CorrResults.Find(Alpha, SX, SY)) return *Kept;
    // If preparing Y throws, X's new entry is still not valid, as Centre is what marks it so; the
    // next call therefore makes it again.
    const bool NewX = CorrX.Prepare(Alpha, SX);
    const bool NewY = CorrY.Prepare(Alpha, SY);
    if (NewX) CorrX.Centre();
    if (NewY) CorrY.Centre();
    if (!CorrX.Held() || !CorrY.Held()) return Reference.SimCorr(X, Y, Alpha, SX, SY);
    const CorrelationResult Result = CorrelationOf(CentredMoments(Shares, X.N, CorrX, CorrY));
    RaiseFloatErrors();
    // Reached when no error was raised and both sides were held, so a fallback result is not
    // remembered and a repeat computes it anew.
    CorrResults.Remember(Alpha, SX, SY, Result);
    return Result;
}

CoherenceResult FastLoops::SimCoh(const ComplexView& X, const ComplexView& Y, Real Alpha, Real SX, Real SY) {
    const int N = X.N();
    ClearFloatErrors();
    // Every side takes its sample, so none is skipped by the shortcut of ||.
    const bool NewSamples = CohX.UseSample(X.Re, &X.Im) | CohY.UseSample(Y.Re, &Y.Im) |
                            CohXRe.UseSample(X.Re, nullptr) | CohXIm.UseSample(X.Im, nullptr) |
                            CohYRe.UseSample(Y.Re, nullptr) | CohYIm.UseSample(Y.Im, nullptr);
    if (NewSamples) CohResults.Forget();
    if (const CoherenceResult* Kept = CohResults.Find(Alpha, SX, SY)) return *Kept;
    const bool NewX = CohX.Prepare(Alpha, SX);
    const bool NewY = CohY.Prepare(Alpha, SY);
    if (NewX) CohX.Centre();
    if (NewY) CohY.Centre();
    if (!CohX.Held() || !CohY.Held()) return Reference.SimCoh(X, Y, Alpha, SX, SY);
    const Moments Total = CentredMoments(Shares, N, CohX, CohY);

    KernelCache* Parts[4] = {&CohXRe, &CohXIm, &CohYRe, &CohYIm};
    // Each part takes the scale of its own side: with SX moved and SY repeated, the kept kernels
    // of YRe and YIm can be reused.
    const Real Scales[4] = {SX, SX, SY, SY};
    bool New[4];
    for (int K = 0; K < 4; ++K) New[K] = Parts[K]->Prepare(Alpha, Scales[K]);
    for (int K = 0; K < 4; ++K)
        if (New[K]) Parts[K]->Centre();
    for (KernelCache* Part : Parts)
        if (!Part->Held()) return Reference.SimCoh(X, Y, Alpha, SX, SY);
    CrossSums Cross;
    WithSides(CohXRe, CohXIm, [&](auto& XRe, auto& XIm) {
        WithSides(CohYRe, CohYIm, [&](auto& YRe, auto& YIm) { Cross = SumCross(Shares, N, XRe, XIm, YRe, YIm); });
    });
    RaiseFloatErrors();
    const CoherenceResult C = CoherenceFromMoments(Total, CovariancesOf(N, Cross));
    RaiseFloatErrors();
    CohResults.Remember(Alpha, SX, SY, C);
    return C;
}

}  // namespace parvelin::fast
