#include "permutation/CentredSides.h"

#include "core/FloatErrors.h"
#include "stats/Centring.h"
#include "stats/SampleMatrices.h"

namespace parvelin {
namespace {

// ΣΣ A_IJ·B_Rows[I]Rows[J]. Four partial sums per row keep the unit's adder
// busy; they meet in a fixed order, so the result depends on the order of
// the rows alone.
Real PermutedSum(const SquareMatrix<Real>& A, const SquareMatrix<Real>& B, const RowOrder& Rows) {
    const int N = A.N();
    const int* Order = Rows.Data();
    Real Total = 0;
    for (int I = 1; I <= N; ++I) {
        const Real* ARow = A.Row(I);
        const Real* BRow = B.Row(Order[I]);
        Real S0 = 0, S1 = 0, S2 = 0, S3 = 0;
        int J = 1;
        for (; J + 3 <= N; J += 4) {
            S0 = S0 + ARow[J] * BRow[Order[J]];
            S1 = S1 + ARow[J + 1] * BRow[Order[J + 1]];
            S2 = S2 + ARow[J + 2] * BRow[Order[J + 2]];
            S3 = S3 + ARow[J + 3] * BRow[Order[J + 3]];
        }
        for (; J <= N; ++J) S0 = S0 + ARow[J] * BRow[Order[J]];
        Total = Total + ((S0 + S1) + (S2 + S3));
    }
    return Total;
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
    Sides.SumVariances();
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
    Sides.SumVariances();
    return Sides;
}

CentredSides CentredSides::Similarity(const SampleView& X, const SampleView& Y, Real Alpha, Real SX, Real SY) {
    CentredSides Sides;
    CentreSimilarities(Sides.X, X, Alpha, SX);
    CentreSimilarities(Sides.Y, Y, Alpha, SY);
    Sides.SumVariances();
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
    Sides.SumVariances();
    return Sides;
}

void CentredSides::SumVariances() {
    const RowOrder Identity = IdentityOrder(N());
    ClearFloatErrors();
    XX = PermutedSum(X, X, Identity);
    YY = PermutedSum(Y, Y, Identity);
    RaiseFloatErrors();
}

std::vector<Real> CentredSides::Statistics(const RowOrder& Rows) const {
    const int Size = N();
    ClearFloatErrors();
    const Moments Total = FinishVarCoVar(Size, {PermutedSum(X, Y, Rows), XX, YY});
    if (!Complex) {
        const Real R = CorrelationFromMoments(Total);
        RaiseFloatErrors();
        return {R};
    }
    PartCovariances Parts;
    Parts.ReRe = PartCovariance(Size, PermutedSum(XRe, YRe, Rows));
    Parts.ReIm = PartCovariance(Size, PermutedSum(XRe, YIm, Rows));
    Parts.ImIm = PartCovariance(Size, PermutedSum(XIm, YIm, Rows));
    Parts.ImRe = PartCovariance(Size, PermutedSum(XIm, YRe, Rows));
    const CoherenceResult C = CoherenceFromMoments(Total, Parts);
    RaiseFloatErrors();
    return {C.Tot, C.Re, C.Im};
}

}  // namespace parvelin
