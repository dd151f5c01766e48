#include "fast/FastSimCorr.h"

#include "core/FloatErrors.h"
#include "fast/CentredSums.h"
#include "fast/KernelCache.h"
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

}  // namespace

Real SimCorr(int N, int P, int Q, Real Alpha, Real SX, Real SY, const DataMatrix& X, const DataMatrix& Y, Real& XY,
             Real& XX, Real& YY) {
    ClearFloatErrors();
    const bool NewX = CorrX.Prepare(N, P, Alpha, SX, X, nullptr);
    const bool NewY = CorrY.Prepare(N, Q, Alpha, SY, Y, nullptr);
    if (NewX) CorrX.Centre();
    if (NewY) CorrY.Centre();
    if (!CorrX.Held() || !CorrY.Held()) return parvelin::SimCorr(N, P, Q, Alpha, SX, SY, X, Y, XY, XX, YY);
    const PairSums Moments = CentredMoments(N, CorrX, CorrY);
    XY = Moments.XY;
    XX = Moments.XX;
    YY = Moments.YY;
    const Real Result = CorrelationFromMoments(XY, XX, YY);
    RaiseFloatErrors();
    return Result;
}

void SimCoh(int N, int P, int Q, Real Alpha, Real SX, Real SY, const DataMatrix& XReData, const DataMatrix& XImData,
            const DataMatrix& YReData, const DataMatrix& YImData, Real& TotCoh, Real& ReCoh, Real& ImCoh,
            Real& TotCovar) {
    ClearFloatErrors();
    const bool NewX = CohX.Prepare(N, P, Alpha, SX, XReData, &XImData);
    const bool NewY = CohY.Prepare(N, Q, Alpha, SY, YReData, &YImData);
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
    const DataMatrix* Data[4] = {&XReData, &XImData, &YReData, &YImData};
    const int Coordinates[4] = {P, P, Q, Q};
    const Real Scales[4] = {SX, SX, SY, SY};
    bool New[4];
    for (int K = 0; K < 4; ++K) New[K] = Parts[K]->Prepare(N, Coordinates[K], Alpha, Scales[K], *Data[K], nullptr);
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
}

}  // namespace parvelin::fast
