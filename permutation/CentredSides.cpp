#include "permutation/CentredSides.h"

#include "core/FloatErrors.h"
#include "stats/Centring.h"
#include "stats/SampleMatrices.h"

namespace parvelin {
namespace {

// Row I's share of ΣΣ A_IJ·B_Order[I]Order[J] for a matrix A folded by Fold:
// its diagonal and upper triangle hold every product's weight, which halves
// the products and the entries read. Four partial sums keep the unit's adder
// busy; they meet in a fixed order, so the share depends on the order of the
// rows alone.
inline Real RowShare(const Real* ARow, const Real* BRow, const int* Order, int I, int N) {
    Real S0 = ARow[I] * BRow[Order[I]], S1 = 0, S2 = 0, S3 = 0;
    int J = I + 1;
    for (; J + 3 <= N; J += 4) {
        S0 = S0 + ARow[J] * BRow[Order[J]];
        S1 = S1 + ARow[J + 1] * BRow[Order[J + 1]];
        S2 = S2 + ARow[J + 2] * BRow[Order[J + 2]];
        S3 = S3 + ARow[J + 3] * BRow[Order[J + 3]];
    }
    for (; J <= N; ++J) S0 = S0 + ARow[J] * BRow[Order[J]];
    return (S0 + S1) + (S2 + S3);
}

// The sums of every order of a batch, the shares added row by row. The
// orders share each row of A while it is at hand, as memory, not
// arithmetic, bounds the pass at a few thousand rows; the next rows of B,
// whose entries are read in no order a prefetcher could guess, are fetched
// while the current ones are summed.
std::vector<Real> FoldedSums(const SquareMatrix<Real>& A, const SquareMatrix<Real>& B,
                             const std::vector<RowOrder>& Orders) {
    const int N = A.N();
    const std::size_t RowBytes = static_cast<std::size_t>(N) * sizeof(Real);
    std::vector<Real> Totals(Orders.size(), 0);
    for (int I = 1; I <= N; ++I) {
        for (const RowOrder& Rows : Orders) {
            if (I == N) break;
            const char* Next = reinterpret_cast<const char*>(B.Row(Rows[I + 1]) + 1);
            for (std::size_t Byte = 0; Byte < RowBytes; Byte += 64) __builtin_prefetch(Next + Byte);
        }
        const Real* ARow = A.Row(I);
        for (std::size_t K = 0; K < Orders.size(); ++K) {
            const int* Order = Orders[K].Data();
            Totals[K] = Totals[K] + RowShare(ARow, B.Row(Order[I]), Order, I, N);
        }
    }
    return Totals;
}

// A centred matrix is symmetric but for rounding, so A_IJ + A_JI, stored in
// the upper triangle, weighs the product with B_π(I)π(J) ≈ B_π(J)π(I).
void Fold(SquareMatrix<Real>& A) {
    const int N = A.N();
    for (int I = 1; I <= N; ++I)
        for (int J = I + 1; J <= N; ++J) A(I, J) = A(I, J) + A(J, I);
}

// ΣΣ A_IJ², row by row as VarCoVar sums it, so the variances are the
// displayed statistic's to the bit.
Real SumOfSquares(const SquareMatrix<Real>& A) {
    const int N = A.N();
    Real Sum = 0;
    for (int I = 1; I <= N; ++I) {
        const Real* Row = A.Row(I);
        for (int J = 1; J <= N; ++J) Sum = Sum + Row[J] * Row[J];
    }
    return Sum;
}

int RowsOf(const SampleView& S) { return S.N; }
int RowsOf(const ComplexView& S) { return S.N(); }

template <typename Side>
void CentreDistances(SquareMatrix<Real>& D, const Side& S) {
    ClearFloatErrors();
    D.Resize(RowsOf(S));
    FillDistances(D, S);
    RaiseFloatErrors();
    SzekelyDoubleCenter(D);
    RaiseFloatErrors();
}

template <typename Side>
void CentreSimilarities(SquareMatrix<Real>& D, const Side& S, Real Alpha, Real Scale) {
    D.Resize(RowsOf(S));
    FillSimilarities(D, S, Alpha, Scale);
    UnbiasedDoubleCenter(D);
    RaiseFloatErrors();
}

}  // namespace

CentredSides CentredSides::Distance(const SampleView& X, const SampleView& Y) {
    CentredSides Sides;
    CentreDistances(Sides.X, X);
    CentreDistances(Sides.Y, Y);
    Sides.PrepareSums();
    return Sides;
}

CentredSides CentredSides::Distance(const ComplexView& X, const ComplexView& Y) {
    CentredSides Sides;
    Sides.Complex = true;
    CentreDistances(Sides.X, X);
    CentreDistances(Sides.Y, Y);
    CentreDistances(Sides.XRe, X.Re);
    CentreDistances(Sides.XIm, X.Im);
    CentreDistances(Sides.YRe, Y.Re);
    CentreDistances(Sides.YIm, Y.Im);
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
    CentreSimilarities(Sides.XRe, X.Re, Alpha, SX);
    CentreSimilarities(Sides.XIm, X.Im, Alpha, SX);
    CentreSimilarities(Sides.YRe, Y.Re, Alpha, SY);
    CentreSimilarities(Sides.YIm, Y.Im, Alpha, SY);
    Sides.PrepareSums();
    return Sides;
}

void CentredSides::PrepareSums() {
    ClearFloatErrors();
    XX = SumOfSquares(X);
    YY = SumOfSquares(Y);
    for (SquareMatrix<Real>* Side : {&X, &XRe, &XIm}) Fold(*Side);
    RaiseFloatErrors();
}

std::vector<Real> CentredSides::Statistics(const RowOrder& Rows) const {
    return Statistics(std::vector<RowOrder>{Rows}).front();
}

std::vector<std::vector<Real>> CentredSides::Statistics(const std::vector<RowOrder>& Orders) const {
    const int Size = N();
    ClearFloatErrors();
    const std::vector<Real> Sums = FoldedSums(X, Y, Orders);
    std::vector<std::vector<Real>> Values;
    if (!Complex) {
        for (const Real Sum : Sums) Values.push_back({CorrelationFromMoments(FinishVarCoVar(Size, {Sum, XX, YY}))});
        RaiseFloatErrors();
        return Values;
    }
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
