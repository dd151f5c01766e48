#include "fast/FastSimCorr.h"

#include <cstring>

#include "core/FloatErrors.h"
#include "fast/CentredSums.h"
#include "fast/SimilaritySides.h"
#include "stats/Centring.h"
#include "stats/uSimCorrMath.h"

namespace parvelin::fast {
namespace {

bool SameBits(Real A, Real B) { return std::memcmp(&A, &B, 10) == 0; }

// A side's kernel and centring, and what they were made from. The numbering
// of the distinct squared distances depends on the sample only; the kernel
// table or matrix and the centring on the exponent and the scale too.
class KernelCache {
public:
    explicit KernelCache(int Slot) : Slot(Slot) {}

    // Makes the kernel of the sample (real when Im is null) unless the cache
    // already holds it; returns whether it had to be made.
    bool Prepare(int N, int P, Real Alpha, Real S, const DataMatrix& Re, const DataMatrix* Im) {
        if (!HoldsSample(N, P, Re, Im)) {
            Valid = false;
            SampleKnown = false;
            Indexed = BuildDistinctIndex(Slot, N, P, Re, Im, Index);
            RememberSample(N, P, Re, Im);
            SampleKnown = true;
        } else if (Valid && SameBits(Alpha, KeyAlpha) && SameBits(S, KeyS)) {
            return false;
        }
        Valid = false;
        if (Indexed) {
            FillKernelTable(Index, Alpha, S, Table);
            TableHeld = SplitTable();
        } else {
            Kernel = WorkMatrix(Slot, N);
            if (Im == nullptr) {
                FillKernel(N, Alpha, S, Re, P, Kernel);
            } else {
                FillComplexKernel(N, Alpha, S, Re, *Im, P, Kernel);
            }
        }
        KeyAlpha = Alpha;
        KeyS = S;
        return true;
    }

    // The centring of a newly made kernel; the cache is valid once it passed.
    void Centre() {
        Held = false;
        if (Indexed) {
            // A table the pairs cannot hold is never read: the reference takes over.
            if (TableHeld) CentreKernelTable(Index, TablePairs, Centring);
        } else {
            CentreKernel(KeyN, Kernel, Centring);
        }
        RaiseFloatErrors();
        Held = (!Indexed || TableHeld) && SplitMeans(KeyN, Centring.M);
        SquaresKnown = false;
        Valid = true;
    }

    // Whether the hot loops can read this side as pairs of doubles; a kernel
    // beyond their range (only a negative scale makes one) takes the
    // reference loops instead.
    bool Held = false;

    // The sum of the squares of the centred entries, once a pass has found it:
    // it depends on this side alone, so a kept side does not sum it again.
    bool SquaresKnown = false;
    Real SquareSum = 0;

    // Calls Use with this side's centred entries.
    template <typename UseSide>
    void WithSide(UseSide&& Use) const {
        if (Indexed) {
            SimilaritySide<IndexedKernelRows> Side{IndexedKernelRows{&Index, TablePairs}, &Centring};
            Use(Side);
        } else {
            SimilaritySide<StoredKernelRows> Side{StoredKernelRows{Kernel}, &Centring};
            Use(Side);
        }
    }

private:
    bool SplitTable() {
        for (int K = 0; K < Index.Count; ++K)
            if (!Split(Table[K], TablePairs[K])) return false;
        return true;
    }

    bool HoldsSample(int N, int P, const DataMatrix& Re, const DataMatrix* Im) const {
        if (!SampleKnown || N != KeyN || P != KeyP || (Im != nullptr) != KeyComplex) return false;
        for (int I = 1; I <= N; ++I)
            for (int K = 1; K <= P; ++K) {
                if (!SameBits(Re[I][K], KeyRe[I][K])) return false;
                if (Im != nullptr && !SameBits((*Im)[I][K], KeyIm[I][K])) return false;
            }
        return true;
    }

    void RememberSample(int N, int P, const DataMatrix& Re, const DataMatrix* Im) {
        KeyN = N;
        KeyP = P;
        KeyComplex = Im != nullptr;
        for (int I = 1; I <= N; ++I)
            for (int K = 1; K <= P; ++K) {
                KeyRe[I][K] = Re[I][K];
                if (Im != nullptr) KeyIm[I][K] = (*Im)[I][K];
            }
    }

    int Slot;
    bool SampleKnown = false;
    bool Valid = false;
    bool Indexed = false;
    int KeyN = 0;
    int KeyP = 0;
    bool KeyComplex = false;
    Real KeyAlpha = 0;
    Real KeyS = 0;
    DataMatrix KeyRe;
    DataMatrix KeyIm;
    DistinctIndex Index;
    Real Table[MaxDistinct + 1];
    bool TableHeld = false;
    RealPair TablePairs[MaxDistinct + 1];
    PackedMatrix Kernel{nullptr, 0};
    SimilarityCentring Centring;
};

template <typename UseSides>
void WithSides(const KernelCache& A, const KernelCache& B, UseSides&& Use) {
    A.WithSide([&](auto& SideA) { B.WithSide([&](auto& SideB) { Use(SideA, SideB); }); });
}

// Σ x·y, Σ x² and Σ y² of two sides, summing squares only where they are not
// known yet.
PairSums SumSides(int N, KernelCache& X, KernelCache& Y) {
    PairSums Sums;
    const bool NeedX = !X.SquaresKnown, NeedY = !Y.SquaresKnown;
    WithSides(X, Y, [&](auto& A, auto& B) { Sums = SumPair(N, A, B, NeedX, NeedY); });
    if (NeedX) X.SquareSum = Sums.XX;
    if (NeedY) Y.SquareSum = Sums.YY;
    X.SquaresKnown = true;
    Y.SquaresKnown = true;
    Sums.XX = X.SquareSum;
    Sums.YY = Y.SquareSum;
    return Sums;
}

// The covariance and variances of two centred sides as VarCoVar leaves them.
PairSums CentredMoments(int N, KernelCache& X, KernelCache& Y) {
    PairSums Moments = SumSides(N, X, Y);
    FinishVarCoVar(N, Moments.XY, Moments.XX, Moments.YY);
    RaiseFloatErrors();
    return Moments;
}

// Slots 6..13 of the work matrices: two sides for the correlation, six for
// the coherence, so that neither statistic evicts the other's kernels.
KernelCache CorrX(6), CorrY(7);
KernelCache CohX(8), CohY(9), CohXRe(10), CohXIm(11), CohYRe(12), CohYIm(13);

}  // namespace

Real SimCorr(int N, int P, int Q, Real Alpha, Real SX, Real SY, const DataMatrix& X, const DataMatrix& Y, Real& XY,
             Real& XX, Real& YY) {
    ClearFloatErrors();
    const bool NewX = CorrX.Prepare(N, P, Alpha, SX, X, nullptr);
    const bool NewY = CorrY.Prepare(N, Q, Alpha, SY, Y, nullptr);
    if (NewX) CorrX.Centre();
    if (NewY) CorrY.Centre();
    if (!CorrX.Held || !CorrY.Held) return parvelin::SimCorr(N, P, Q, Alpha, SX, SY, X, Y, XY, XX, YY);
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
    if (!CohX.Held || !CohY.Held) return Reference();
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
        if (!Part->Held) return Reference();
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
