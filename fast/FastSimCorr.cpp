#include "fast/FastSimCorr.h"

#include <cstring>

#include "core/FloatErrors.h"
#include "fast/CentredSums.h"
#include "fast/SimilaritySides.h"
#include "stats/Centring.h"

namespace parvelin::fast {
namespace {

bool SameBits(Real A, Real B) { return std::memcmp(&A, &B, 10) == 0; }

// A side's kernel and centring, and what they were made from.
class KernelCache {
public:
    explicit KernelCache(int Slot) : Slot(Slot) {}

    // Makes the kernel of the sample (real when Im is null) unless the cache
    // already holds it; returns whether it had to be made.
    bool Prepare(int N, int P, Real Alpha, Real S, const DataMatrix& Re, const DataMatrix* Im) {
        if (Valid && Holds(N, P, Alpha, S, Re, Im)) return false;
        Valid = false;
        Kernel = WorkMatrix(Slot, N);
        if (Im == nullptr) {
            FillKernel(N, Alpha, S, Re, P, Kernel);
        } else {
            FillComplexKernel(N, Alpha, S, Re, *Im, P, Kernel);
        }
        Remember(N, P, Alpha, S, Re, Im);
        return true;
    }

    // The centring of a newly made kernel; the cache is valid once it passed.
    void Centre() {
        CentreKernel(KeyN, Kernel, Centring);
        RaiseFloatErrors();
        Valid = true;
    }

    SimilaritySide Side() const { return SimilaritySide{Kernel, &Centring}; }

private:
    bool Holds(int N, int P, Real Alpha, Real S, const DataMatrix& Re, const DataMatrix* Im) const {
        if (N != KeyN || P != KeyP || (Im != nullptr) != KeyComplex || !SameBits(Alpha, KeyAlpha) ||
            !SameBits(S, KeyS))
            return false;
        for (int I = 1; I <= N; ++I)
            for (int K = 1; K <= P; ++K) {
                if (!SameBits(Re[I][K], KeyRe[I][K])) return false;
                if (Im != nullptr && !SameBits((*Im)[I][K], KeyIm[I][K])) return false;
            }
        return true;
    }

    void Remember(int N, int P, Real Alpha, Real S, const DataMatrix& Re, const DataMatrix* Im) {
        KeyN = N;
        KeyP = P;
        KeyComplex = Im != nullptr;
        KeyAlpha = Alpha;
        KeyS = S;
        for (int I = 1; I <= N; ++I)
            for (int K = 1; K <= P; ++K) {
                KeyRe[I][K] = Re[I][K];
                if (Im != nullptr) KeyIm[I][K] = (*Im)[I][K];
            }
    }

    int Slot;
    bool Valid = false;
    int KeyN = 0;
    int KeyP = 0;
    bool KeyComplex = false;
    Real KeyAlpha = 0;
    Real KeyS = 0;
    DataMatrix KeyRe;
    DataMatrix KeyIm;
    PackedMatrix Kernel{nullptr, 0};
    SimilarityCentring Centring;
};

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
    SimilaritySide A = CorrX.Side();
    SimilaritySide B = CorrY.Side();
    const PairSums Sums = SumPair(N, A, B);
    Real CovAB = Sums.XY, VarA = Sums.XX, VarB = Sums.YY;
    FinishVarCoVar(N, CovAB, VarA, VarB);
    RaiseFloatErrors();
    XY = CovAB;
    XX = VarA;
    YY = VarB;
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
    SimilaritySide ComplexX = CohX.Side();
    SimilaritySide ComplexY = CohY.Side();
    const PairSums Totals = SumPair(N, ComplexX, ComplexY);
    Real Covar = Totals.XY, TotVarX = Totals.XX, TotVarY = Totals.YY;
    FinishVarCoVar(N, Covar, TotVarX, TotVarY);
    RaiseFloatErrors();
    TotCovar = Covar;

    KernelCache* Parts[4] = {&CohXRe, &CohXIm, &CohYRe, &CohYIm};
    const DataMatrix* Data[4] = {&XReData, &XImData, &YReData, &YImData};
    const int Coordinates[4] = {P, P, Q, Q};
    const Real Scales[4] = {SX, SX, SY, SY};
    bool New[4];
    for (int K = 0; K < 4; ++K) New[K] = Parts[K]->Prepare(N, Coordinates[K], Alpha, Scales[K], *Data[K], nullptr);
    for (int K = 0; K < 4; ++K)
        if (New[K]) Parts[K]->Centre();
    SimilaritySide XRe = CohXRe.Side(), XIm = CohXIm.Side(), YRe = CohYRe.Side(), YIm = CohYIm.Side();
    const CrossSums Cross = SumCross(N, XRe, XIm, YRe, YIm);
    RaiseFloatErrors();
    const Real NN = static_cast<Real>(N * N);
    const Coherence C =
        CoherenceFromMoments(TotCovar, TotVarX, TotVarY, Cross.AC / NN, Cross.AD / NN, Cross.BD / NN, Cross.BC / NN);
    RaiseFloatErrors();
    TotCoh = C.Tot;
    ReCoh = C.Re;
    ImCoh = C.Im;
}

}  // namespace parvelin::fast
