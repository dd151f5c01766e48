/*
 * Computes the distance correlation and coherence of two samples: each side is prepared, products
 * of the sides are summed over the two shares, and the sums become moments and then the result.
 * Both statistics prepare into the same Preps slots, so a side must be prepared again before it is
 * summed. Whenever a side comes out not held, the reference loops compute the whole statistic
 * instead.
 */
#include "core/FloatErrors.h"
#include "fast/CentredSums.h"
#include "fast/FastLoops.h"
#include "stats/Centring.h"

namespace parvelin::fast {
namespace {

PairSums SumPrepared(TwoShares& Shares, int N, const DistancePrep& X, const DistancePrep& Y) {
    PairSums Sums;
    // The type of each side is settled inside WithSide, so the sum runs within both callbacks and
    // leaves through Sums.
    X.WithSide([&](auto& A) { Y.WithSide([&](auto& B) { Sums = SumPair(Shares, N, A, B); }); });
    return Sums;
}

}  // namespace

FastLoops::FastLoops(ReferenceLoops& Fallback, WorkerPool& Pool) : Reference(Fallback), Shares(Pool) {}

CorrelationResult FastLoops::DistCorr(const SampleView& X, const SampleView& Y) {
    ClearFloatErrors();
    DistancePrep& SideX = Preps[0];
    DistancePrep& SideY = Preps[1];
    SideX.PrepareReal(Shares, X);
    SideY.PrepareReal(Shares, Y);
    // Checked ahead of Held, so a floating-point error from preparing either side surfaces before
    // any fallback.
    RaiseFloatErrors();
    if (!SideX.Held || !SideY.Held) return Reference.DistCorr(X, Y);
    const CorrelationResult Result = CorrelationOf(MomentsOf(X.N, SumPrepared(Shares, X.N, SideX, SideY)));
    RaiseFloatErrors();
    return Result;
}

CoherenceResult FastLoops::DistCoh(const ComplexView& X, const ComplexView& Y) {
    const int N = X.N();
    ClearFloatErrors();
    DistancePrep& ComplexX = Preps[0];
    DistancePrep& ComplexY = Preps[1];
    ComplexX.PrepareComplex(Shares, X);
    ComplexY.PrepareComplex(Shares, Y);
    RaiseFloatErrors();
    if (!ComplexX.Held || !ComplexY.Held) return Reference.DistCoh(X, Y);
    const Moments Total = MomentsOf(N, SumPrepared(Shares, N, ComplexX, ComplexY));
    RaiseFloatErrors();

    DistancePrep& XRe = Preps[2];
    DistancePrep& XIm = Preps[3];
    DistancePrep& YRe = Preps[4];
    DistancePrep& YIm = Preps[5];
    XRe.PrepareReal(Shares, X.Re);
    XIm.PrepareReal(Shares, X.Im);
    YRe.PrepareReal(Shares, Y.Re);
    YIm.PrepareReal(Shares, Y.Im);
    RaiseFloatErrors();
    // One part that is not held discards Total too, since the reference starts again from the
    // samples.
    if (!XRe.Held || !XIm.Held || !YRe.Held || !YIm.Held) return Reference.DistCoh(X, Y);
    CrossSums Parts;
    XRe.WithSide([&](auto& A) {
        XIm.WithSide([&](auto& B) {
            YRe.WithSide([&](auto& C) { YIm.WithSide([&](auto& D) { Parts = SumCross(Shares, N, A, B, C, D); }); });
        });
    });
    const CoherenceResult C = CoherenceFromMoments(Total, CovariancesOf(N, Parts));
    RaiseFloatErrors();
    return C;
}

}  // namespace parvelin::fast
