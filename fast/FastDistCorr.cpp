#include "core/FloatErrors.h"
#include "fast/CentredSums.h"
#include "fast/FastLoops.h"
#include "stats/Centring.h"

namespace parvelin::fast {
namespace {

PairSums SumPrepared(TwoCores& Cores, int N, const DistancePrep& X, const DistancePrep& Y) {
    PairSums Sums;
    X.WithSide([&](auto& A) { Y.WithSide([&](auto& B) { Sums = SumPair(Cores, N, A, B); }); });
    return Sums;
}

}  // namespace

FastLoops::FastLoops(ReferenceLoops& Fallback) : Reference(Fallback) {}

CorrelationResult FastLoops::DistCorr(const SampleView& X, const SampleView& Y) {
    ClearFloatErrors();
    DistancePrep& SideX = Preps[0];
    DistancePrep& SideY = Preps[1];
    SideX.PrepareReal(Cores, X);
    SideY.PrepareReal(Cores, Y);
    RaiseFloatErrors();
    if (!SideX.Held || !SideY.Held) return Reference.DistCorr(X, Y);
    const CorrelationResult Result = CorrelationOf(MomentsOf(X.N, SumPrepared(Cores, X.N, SideX, SideY)));
    RaiseFloatErrors();
    return Result;
}

CoherenceResult FastLoops::DistCoh(const ComplexView& X, const ComplexView& Y) {
    const int N = X.N();
    ClearFloatErrors();
    DistancePrep& ComplexX = Preps[0];
    DistancePrep& ComplexY = Preps[1];
    ComplexX.PrepareComplex(Cores, X);
    ComplexY.PrepareComplex(Cores, Y);
    RaiseFloatErrors();
    if (!ComplexX.Held || !ComplexY.Held) return Reference.DistCoh(X, Y);
    const Moments Total = MomentsOf(N, SumPrepared(Cores, N, ComplexX, ComplexY));
    RaiseFloatErrors();

    DistancePrep& XRe = Preps[2];
    DistancePrep& XIm = Preps[3];
    DistancePrep& YRe = Preps[4];
    DistancePrep& YIm = Preps[5];
    XRe.PrepareReal(Cores, X.Re);
    XIm.PrepareReal(Cores, X.Im);
    YRe.PrepareReal(Cores, Y.Re);
    YIm.PrepareReal(Cores, Y.Im);
    RaiseFloatErrors();
    if (!XRe.Held || !XIm.Held || !YRe.Held || !YIm.Held) return Reference.DistCoh(X, Y);
    CrossSums Parts;
    XRe.WithSide([&](auto& A) {
        XIm.WithSide([&](auto& B) {
            YRe.WithSide([&](auto& C) { YIm.WithSide([&](auto& D) { Parts = SumCross(Cores, N, A, B, C, D); }); });
        });
    });
    const CoherenceResult C = CoherenceFromMoments(Total, CovariancesOf(N, Parts));
    RaiseFloatErrors();
    return C;
}

}  // namespace parvelin::fast
