#include "fast/FastSimCorr.h"

#include "core/FloatErrors.h"
#include "fast/CentredSums.h"
#include "fast/KernelCache.h"
#include "fast/RecentResults.h"
#include "fast/SimilaritySides.h"
#include "stats/Centring.h"
#include "stats/uSimCorrMath.h"

namespace parvelin::fast {
namespace {

template <typename UseSides>
void WithSides(const KernelCache& A, const KernelCache& B, UseSides&& Use) {
    A.WithSide([&](auto& SideA) { B.WithSide([&](auto& SideB) { Use(SideA, SideB); }); });
}

// Σ x·y, Σ x² and Σ y² of two sides, summing squares only where they are not
// known yet.
PairSums SumSides(int N, KernelCache& X, KernelCache& Y) {
    PairSums Sums;
    const bool NeedX = !X.SquaresKnown(), NeedY = !Y.SquaresKnown();
    WithSides(X, Y, [&](auto& A, auto& B) { Sums = SumPair(N, A, B, NeedX, NeedY); });
    if (NeedX) X.KnowSquareSum(Sums.XX);
    if (NeedY) Y.KnowSquareSum(Sums.YY);
    Sums.XX = X.SquareSum();
    Sums.YY = Y.SquareSum();
    return Sums;
}

// The covariance and variances of two centred sides as VarCoVar leaves them.
PairSums CentredMoments(int N, KernelCache& X, KernelCache& Y) {
    PairSums Moments = SumSides(N, X, Y);
    FinishVarCoVar(N, Moments.XY, Moments.XX, Moments.YY);
    RaiseFloatErrors();
    return Moments;
}

// Work matrices from slot 6 on, KernelCache::KeptKernels to a side: two
// sides for the correlation, six for the coherence, so that neither statistic
// evicts the other's kernels.
constexpr int FirstSimilaritySlot = 6;
constexpr int SideSlots = KernelCache::KeptKernels;
KernelCache CorrX(FirstSimilaritySlot), CorrY(FirstSimilaritySlot + SideSlots);
KernelCache CohX(FirstSimilaritySlot + 2 * SideSlots), CohY(FirstSimilaritySlot + 3 * SideSlots);
KernelCache CohXRe(FirstSimilaritySlot + 4 * SideSlots), CohXIm(FirstSimilaritySlot + 5 * SideSlots);
KernelCache CohYRe(FirstSimilaritySlot + 6 * SideSlots), CohYIm(FirstSimilaritySlot + 7 * SideSlots);
static_assert(FirstSimilaritySlot + 8 * SideSlots <= WorkMatrixCount, "every side needs its work matrices");

// The correlation with XY, XX and YY; the coherence's TotCoh, ReCoh, ImCoh and TotCovar.
RecentResults<4> CorrResults, CohResults;

}  // namespace

Real SimCorr(int N, int P, int Q, Real Alpha, Real SX, Real SY, const DataMatrix& X, const DataMatrix& Y, Real& XY,
             Real& XX, Real& YY) {
    ClearFloatErrors();
    if (CorrX.UseSample(N, P, X, nullptr) | CorrY.UseSample(N, Q, Y, nullptr)) CorrResults.Forget();
    if (const Real* Kept = CorrResults.Find(Alpha, SX, SY)) {
        XY = Kept[1];
        XX = Kept[2];
        YY = Kept[3];
        return Kept[0];
    }
    const bool NewX = CorrX.Prepare(Alpha, SX);
    const bool NewY = CorrY.Prepare(Alpha, SY);
    if (NewX) CorrX.Centre();
    if (NewY) CorrY.Centre();
    if (!CorrX.Held() || !CorrY.Held()) return parvelin::SimCorr(N, P, Q, Alpha, SX, SY, X, Y, XY, XX, YY);
    const PairSums Moments = CentredMoments(N, CorrX, CorrY);
    XY = Moments.XY;
    XX = Moments.XX;
    YY = Moments.YY;
    const Real Result = CorrelationFromMoments(XY, XX, YY);
    RaiseFloatErrors();
    CorrResults.Remember(Alpha, SX, SY, {Result, XY, XX, YY});
    return Result;
}

void SimCoh(int N, int P, int Q, Real Alpha, Real SX, Real SY, const DataMatrix& XReData, const DataMatrix& XImData,
            const DataMatrix& YReData, const DataMatrix& YImData, Real& TotCoh, Real& ReCoh, Real& ImCoh,
            Real& TotCovar) {
    ClearFloatErrors();
    // Every side takes its sample, so none is skipped by the shortcut of ||.
    const bool NewSamples = CohX.UseSample(N, P, XReData, &XImData) | CohY.UseSample(N, Q, YReData, &YImData) |
                            CohXRe.UseSample(N, P, XReData, nullptr) | CohXIm.UseSample(N, P, XImData, nullptr) |
                            CohYRe.UseSample(N, Q, YReData, nullptr) | CohYIm.UseSample(N, Q, YImData, nullptr);
    if (NewSamples) CohResults.Forget();
    if (const Real* Kept = CohResults.Find(Alpha, SX, SY)) {
        TotCoh = Kept[0];
        ReCoh = Kept[1];
        ImCoh = Kept[2];
        TotCovar = Kept[3];
        return;
    }
    const bool NewX = CohX.Prepare(Alpha, SX);
    const bool NewY = CohY.Prepare(Alpha, SY);
    if (NewX) CohX.Centre();
    if (NewY) CohY.Centre();
    const auto Reference = [&] {
        parvelin::SimCoh(N, P, Q, Alpha, SX, SY, XReData, XImData, YReData, YImData, TotCoh, ReCoh, ImCoh,
                         TotCovar);
    };
    if (!CohX.Held() || !CohY.Held()) return Reference();
    const PairSums Totals = CentredMoments(N, CohX, CohY);
    TotCovar = Totals.XY;

    KernelCache* Parts[4] = {&CohXRe, &CohXIm, &CohYRe, &CohYIm};
    const Real Scales[4] = {SX, SX, SY, SY};
    bool New[4];
    for (int K = 0; K < 4; ++K) New[K] = Parts[K]->Prepare(Alpha, Scales[K]);
    for (int K = 0; K < 4; ++K)
        if (New[K]) Parts[K]->Centre();
    for (KernelCache* Part : Parts)
        if (!Part->Held()) return Reference();
    CrossSums Cross;
    WithSides(CohXRe, CohXIm, [&](auto& XRe, auto& XIm) {
        WithSides(CohYRe, CohYIm, [&](auto& YRe, auto& YIm) { Cross = SumCross(N, XRe, XIm, YRe, YIm); });
    });
    RaiseFloatErrors();
    const Real NN = static_cast<Real>(N * N);
    const Coherence C =
        CoherenceFromMoments(TotCovar, Totals.XX, Totals.YY, Cross.AC / NN, Cross.AD / NN, Cross.BD / NN, Cross.BC / NN);
    RaiseFloatErrors();
    TotCoh = C.Tot;
    ReCoh = C.Re;
    ImCoh = C.Im;
    CohResults.Remember(Alpha, SX, SY, {TotCoh, ReCoh, ImCoh, TotCovar});
}

}  // namespace parvelin::fast
