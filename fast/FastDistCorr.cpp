#include "fast/FastDistCorr.h"

#include "core/FloatErrors.h"
#include "fast/CentredSums.h"
#include "fast/DistanceSides.h"
#include "fast/WorkMatrices.h"
#include "stats/Centring.h"
#include "stats/uDistCorrMath.h"

namespace parvelin::fast {
namespace {

// One sample's prepared side; which kind of side it is decides how its
// centred entries are produced.
struct DistancePrep {
    bool Abs = false;
    PairVector ValuePairs;  // column 1 of a one-coordinate sample
    RowClasses Classes;     // of a one-coordinate sample
    bool Classed = false;   // its centred entries are read from Table
    DistanceClassTable Table;
    Means M;
    PackedMatrix D{nullptr, 0};
    bool Held = false;  // the means (and values) fit the pairs of the hot loops
};

// Slots 0..5 of the work matrices belong to the distance statistics.
DistancePrep Preps[6];

DistancePrep& PrepareReal(int Slot, int N, int P, const DataMatrix& X) {
    DistancePrep& Prep = Preps[Slot];
    Prep.Abs = P == 1;
    for (int I = 1; Prep.Abs && I <= N; ++I) Prep.Abs = Split(X[I][1], Prep.ValuePairs[I]);
    Prep.Classed = Prep.Abs && FindRowClasses(N, 1, X, nullptr, Prep.Classes);
    if (Prep.Abs) {
        AbsDistanceMeans(N, Prep.ValuePairs, Prep.Classed ? &Prep.Classes : nullptr, Prep.M);
    } else {
        Prep.D = WorkMatrix(Slot, N);
        FillDistances(N, P, X, Prep.D);
        StoredMeans(N, Prep.D, Prep.M);
    }
    Prep.Held = SplitMeans(N, Prep.M);
    Prep.Classed =
        Prep.Classed && Prep.Held && MakeDistanceClassTable(Prep.ValuePairs, Prep.Classes, Prep.M, Prep.Table);
    return Prep;
}

DistancePrep& PrepareComplex(int Slot, int N, int P, const DataMatrix& XRe, const DataMatrix& XIm) {
    DistancePrep& Prep = Preps[Slot];
    Prep.Abs = false;
    Prep.Classed = false;
    Prep.D = WorkMatrix(Slot, N);
    FillComplexDistances(N, P, XRe, XIm, Prep.D);
    StoredMeans(N, Prep.D, Prep.M);
    Prep.Held = SplitMeans(N, Prep.M);
    return Prep;
}

template <typename Use>
void WithSide(DistancePrep& Prep, Use&& Then) {
    if (Prep.Classed) {
        ClassDistanceSide Side{&Prep.Classes, &Prep.Table};
        Then(Side);
    } else if (Prep.Abs) {
        AbsDistanceSide Side{&Prep.ValuePairs, &Prep.M};
        Then(Side);
    } else {
        StoredDistanceSide Side{Prep.D, &Prep.M};
        Then(Side);
    }
}

PairSums SumPrepared(int N, DistancePrep& X, DistancePrep& Y) {
    PairSums Sums;
    WithSide(X, [&](auto& A) { WithSide(Y, [&](auto& B) { Sums = SumPair(N, A, B); }); });
    return Sums;
}

}  // namespace

Real DistCorr(int N, int P, int Q, const DataMatrix& X, const DataMatrix& Y) {
    ClearFloatErrors();
    DistancePrep& SideX = PrepareReal(0, N, P, X);
    DistancePrep& SideY = PrepareReal(1, N, Q, Y);
    RaiseFloatErrors();
    // Samples of extreme magnitude take the reference loops, which give the same bits.
    if (!SideX.Held || !SideY.Held) return parvelin::DistCorr(N, P, Q, X, Y);
    const PairSums Sums = SumPrepared(N, SideX, SideY);
    Real XY = Sums.XY, XX = Sums.XX, YY = Sums.YY;
    FinishVarCoVar(N, XY, XX, YY);
    const Real Result = CorrelationFromMoments(XY, XX, YY);
    RaiseFloatErrors();
    return Result;
}

void DistCoh(int N, int P, int Q, const DataMatrix& XReData, const DataMatrix& XImData, const DataMatrix& YReData,
             const DataMatrix& YImData, Real& TotCoh, Real& ReCoh, Real& ImCoh) {
    ClearFloatErrors();
    DistancePrep& ComplexX = PrepareComplex(0, N, P, XReData, XImData);
    DistancePrep& ComplexY = PrepareComplex(1, N, Q, YReData, YImData);
    RaiseFloatErrors();
    const auto Reference = [&] {
        parvelin::DistCoh(N, P, Q, XReData, XImData, YReData, YImData, TotCoh, ReCoh, ImCoh);
    };
    if (!ComplexX.Held || !ComplexY.Held) return Reference();
    const PairSums Totals = SumPrepared(N, ComplexX, ComplexY);
    Real TotCovar = Totals.XY, TotVarX = Totals.XX, TotVarY = Totals.YY;
    FinishVarCoVar(N, TotCovar, TotVarX, TotVarY);
    RaiseFloatErrors();

    DistancePrep& XRe = PrepareReal(2, N, P, XReData);
    DistancePrep& XIm = PrepareReal(3, N, P, XImData);
    DistancePrep& YRe = PrepareReal(4, N, Q, YReData);
    DistancePrep& YIm = PrepareReal(5, N, Q, YImData);
    RaiseFloatErrors();
    if (!XRe.Held || !XIm.Held || !YRe.Held || !YIm.Held) return Reference();
    CrossSums Parts;
    WithSide(XRe, [&](auto& A) {
        WithSide(XIm, [&](auto& B) {
            WithSide(YRe, [&](auto& C) { WithSide(YIm, [&](auto& D) { Parts = SumCross(N, A, B, C, D); }); });
        });
    });
    const Real NN = static_cast<Real>(N * N);
    const Coherence C = CoherenceFromMoments(TotCovar, TotVarX, TotVarY, Parts.AC / NN, Parts.AD / NN,
                                             Parts.BD / NN, Parts.BC / NN);
    RaiseFloatErrors();
    TotCoh = C.Tot;
    ReCoh = C.Re;
    ImCoh = C.Im;
}

}  // namespace parvelin::fast
