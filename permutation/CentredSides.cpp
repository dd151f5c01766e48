/*
 * Builds the centred matrices of a permutation test and turns orders of Y's rows into correlations
 * or coherences. Each factory fills and centres its matrices and ends with PrepareSums, which sums
 * the squares of X and Y and then folds X's side; Statistics relies on both. For a batch of
 * orders, FoldedSums gives the cross sums, and the stored XX and YY complete the moments. After
 * the factory returns, the matrices are only read, so concurrent calls need no lock.
 */
#include "permutation/CentredSides.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <type_traits>

#include "core/FloatErrors.h"
#include "permutation/FoldedSums.h"
#include "stats/BiasCorrected.h"
#include "stats/Centring.h"
#include "stats/Kernel.h"
#include "stats/KernelStaging.h"
#include "stats/SampleMatrices.h"
#include "stats/SquaredDistance.h"

namespace parvelin {
namespace {

// ΣΣ A_IJ², row by row as VarCoVar and UProduct sum it, so the variances
// are the displayed statistic's to the bit.
Real SumOfSquares(const SquareMatrix<Real>& A) {
    const int N = A.N();
    Real Sum = 0;
    for (int I = 1; I <= N; ++I) {
        const Real* Row = A.Row(I);
        for (int J = 1; J <= N; ++J) Sum = Sum + Row[J] * Row[J];
    }
    return Sum;
}

// The row count under one name, since one view offers it as a field and the other as a method, so
// that the templates below take either.
int RowsOf(const SampleView& S) { return S.N; }
int RowsOf(const ComplexView& S) { return S.N(); }

template <typename Side>
void CentreDistances(SquareMatrix<Real>& D, const Side& S) {
    // Flags left by earlier work are dropped first, so that an error raised here belongs to this
    // side. The test between filling and centring stops a failed fill before its entries are
    // centred.
    ClearFloatErrors();
    D.Resize(RowsOf(S));
    FillDistances(D, S);
    RaiseFloatErrors();
    SzekelyDoubleCenter(D);
    RaiseFloatErrors();
}

// A real side's similarity matrix as FillSimilarities forms it, to the bit,
// with each row's exponentials taken in batches on the vector unit as the
// fast path takes them (stats/KernelStaging.h), the flags tested after each
// row as there, and the lower triangle mirrored once the rows are done.
void FillInRuns(SquareMatrix<Real>& D, const SampleView& X, Real Alpha, Real S) {
    ClearFloatErrors();
    const SimilarityKernel Kernel(Alpha / 2, S);
    // Decided once from the sample's largest squared distance, so the answer holds for every pair
    // of the fill.
    const bool Bounded = Kernel.RatiosBounded(LargestSquaredDistance(X));
    const auto Staging = std::make_unique<KernelStaging<MaxN>>();
    const int N = X.N;
    for (int I = 1; I <= N; ++I) {
        Real* Row = D.Row(I);
        Row[I] = 1;
        // The columns right of the diagonal, cut into runs of at most MaxN, the size the staging
        // is made for; the last run ends at N.
        for (int First = I + 1; First <= N; First += MaxN)
            Staging->Run(
                First, std::min(First + MaxN - 1, N), Bounded,
                [&](int J) { return Kernel.Ratio(SquaredDistance(X, I, J)); },
                [&](int J, double Hi, double Lo) { Row[J] = static_cast<Real>(Hi) + static_cast<Real>(Lo); },
                [&](int J, Real Value) { Row[J] = Value; });
        RaiseFloatErrors();
    }
    for (int I = 1; I <= N; ++I) {
        Real* Row = D.Row(I);
        for (int J = 1; J < I; ++J) Row[J] = D(J, I);
    }
}

template <typename Side>
void CentreSimilarities(SquareMatrix<Real>& D, const Side& S, Real Alpha, Real Scale) {
    D.Resize(RowsOf(S));
    // Chosen at compile time, since FillInRuns is written for a real sample alone.
    if constexpr (std::is_same_v<Side, SampleView>) {
        FillInRuns(D, S, Alpha, Scale);
    } else {
        FillSimilarities(D, S, Alpha, Scale);
    }
    UnbiasedDoubleCenter(D);
    RaiseFloatErrors();
}

// Side(0) and Side(1), on two threads of Pool where given; an error is
// that of the first side that fails, as in turn.
template <typename Form>
void FormBoth(const Form& Side, WorkerPool* Pool) {
    if (Pool == nullptr) {
        Side(0);
        Side(1);
        return;
    }
    Pool->Run(2, Side);
}

}  // namespace

CentredSides CentredSides::Distance(const SampleView& X, const SampleView& Y, WorkerPool* Pool) {
    CentredSides Sides;
    // Each call writes the matrix of its own side alone, which lets the two run at once;
    // PrepareSums needs both and so comes after FormBoth returns.
    FormBoth([&](int Side) { CentreDistances(Side == 0 ? Sides.X : Sides.Y, Side == 0 ? X : Y); }, Pool);
    Sides.PrepareSums();
    return Sides;
}

CentredSides CentredSides::Distance(const ComplexView& X, const ComplexView& Y) {
    CentredSides Sides;
    Sides.Complex = true;
    // The complex distances of each side serve the total and the variances; those of the real and
    // imaginary parts serve the four cross terms of the coherence.
    CentreDistances(Sides.X, X);
    CentreDistances(Sides.Y, Y);
    CentreDistances(Sides.XRe, X.Re);
    CentreDistances(Sides.XIm, X.Im);
    CentreDistances(Sides.YRe, Y.Re);
    CentreDistances(Sides.YIm, Y.Im);
    Sides.PrepareSums();
    return Sides;
}

CentredSides CentredSides::BiasCorrected(const SampleView& X, const SampleView& Y, WorkerPool* Pool) {
    if (X.N != Y.N) throw std::invalid_argument("the two samples must have the same number of observations");
    CentredSides Sides;
    Sides.UCentred = true;
    // UCentredDistances fills the side's matrix and returns its unit, which CorrelationOfSum later
    // hands to BcCorrelationOf.
    FormBoth([&](int Side) {
        (Side == 0 ? Sides.UnitX : Sides.UnitY) = UCentredDistances(Side == 0 ? Sides.X : Sides.Y, Side == 0 ? X : Y);
    }, Pool);
    Sides.PrepareSums();
    return Sides;
}

CentredSides CentredSides::Similarity(const SampleView& X, const SampleView& Y, Real Alpha, Real SX, Real SY) {
    CentredSides Sides;
    CentreSimilarities(Sides.X, X, Alpha, SX);
    CentreSimilarities(Sides.Y, Y, Alpha, SY);
    Sides.PrepareSums();
    return Sides;
}

CentredSides CentredSides::Similarity(const ComplexView& X, const ComplexView& Y, Real Alpha, Real SX,
                                      Real SY) {
    CentredSides Sides;
    Sides.Complex = true;
    CentreSimilarities(Sides.X, X, Alpha, SX);
    CentreSimilarities(Sides.Y, Y, Alpha, SY);
    // The parts take the scale of their whole variable, not one of their own.
    CentreSimilarities(Sides.XRe, X.Re, Alpha, SX);
    CentreSimilarities(Sides.XIm, X.Im, Alpha, SX);
    CentreSimilarities(Sides.YRe, Y.Re, Alpha, SY);
    CentreSimilarities(Sides.YIm, Y.Im, Alpha, SY);
    Sides.PrepareSums();
    return Sides;
}

// The squares must be summed before the fold: an off-diagonal pair 3 and 3 adds 9 + 9 = 18, but
// folded into one entry 6 it would add 36. Y's matrices stay whole, since a pair I < J may be
// reordered to π(I) > π(J), whose entry lies below the diagonal.
void CentredSides::PrepareSums() {
    ClearFloatErrors();
    XX = SumOfSquares(X);
    YY = SumOfSquares(Y);
    for (SquareMatrix<Real>* Side : {&X, &XRe, &XIm}) Fold(*Side);
    RaiseFloatErrors();
}

// Sum is the raw cross sum, which goes through the same normalisation as XX and YY. No flags are
// tested here: the caller clears them before and raises them after, as Statistics does.
Real CentredSides::CorrelationOfSum(Real Sum) const {
    const int Size = N();
    if (UCentred)
        return BcCorrelationOf(UProductOfSum(Size, Sum), UProductOfSum(Size, XX), UProductOfSum(Size, YY), UnitX,
                               UnitY)
            .R;
    return CorrelationFromMoments(FinishVarCoVar(Size, {Sum, XX, YY}));
}

std::vector<Real> CentredSides::Statistics(const RowOrder& Rows) const {
    return Statistics(std::vector<RowOrder>{Rows}).front();
}

std::vector<std::vector<Real>> CentredSides::Statistics(const std::vector<RowOrder>& Orders) const {
    const int Size = N();
    // The flags cover the whole batch: an error in one order throws, and no values are returned
    // for the others.
    ClearFloatErrors();
    const std::vector<Real> Sums = FoldedSums(X, Y, Orders);
    std::vector<std::vector<Real>> Values;
    if (!Complex) {
        for (const Real Sum : Sums) Values.push_back({CorrelationOfSum(Sum)});
        RaiseFloatErrors();
        return Values;
    }
    // X's folded part comes first and Y's whole one second; entry K of each result belongs to
    // Orders[K], as in Sums.
    const std::vector<Real> ReRe = FoldedSums(XRe, YRe, Orders), ReIm = FoldedSums(XRe, YIm, Orders),
                            ImIm = FoldedSums(XIm, YIm, Orders), ImRe = FoldedSums(XIm, YRe, Orders);
    for (std::size_t K = 0; K < Orders.size(); ++K) {
        PartCovariances Parts;
        Parts.ReRe = PartCovariance(Size, ReRe[K]);
        Parts.ReIm = PartCovariance(Size, ReIm[K]);
        Parts.ImIm = PartCovariance(Size, ImIm[K]);
        Parts.ImRe = PartCovariance(Size, ImRe[K]);
        const CoherenceResult C = CoherenceFromMoments(FinishVarCoVar(Size, {Sums[K], XX, YY}), Parts);
        Values.push_back({C.Tot, C.Re, C.Im});
    }
    RaiseFloatErrors();
    return Values;
}

}  // namespace parvelin
