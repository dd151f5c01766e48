/*
 * Each sample becomes a U-centred distance matrix and a unit that measures its scale; inner
 * products of those matrices give the covariance and both variances, from which R* follows unless
 * a guard relative to the units makes it 0. The unit has to be taken before the centring, which
 * overwrites the distances in place. Float errors are cleared before a stretch of arithmetic and
 * raised after it.
 */
#include "stats/BiasCorrected.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "core/FloatErrors.h"
#include "stats/SampleMatrices.h"

namespace parvelin {

void RequireBiasCorrectedSize(int N) {
    if (N < BiasCorrectedMinimumN)
        throw std::invalid_argument("the bias-corrected and partial distance correlations need at least " +
                                    std::to_string(BiasCorrectedMinimumN) + " observations; the sample has " +
                                    std::to_string(N));
}

void UDoubleCenter(SquareMatrix<Real>& D) {
    const int N = D.N();
    // The row means serve as column means too, so D must be symmetric.
    OneBasedVector<Real> Rows;
    Rows.Resize(N);
    Real Total = 0;
    for (int I = 1; I <= N; ++I) {
        Real T = 0;
        for (int J = 1; J <= N; ++J) T = T + D(I, J);
        Rows[I] = T / (N - 2);
        Total = Total + T;
    }
    // Four points all at distance 1 give row sums 3, Rows 1.5, Total 12 and Grand 12 / (3·2) = 2,
    // so each entry off the diagonal becomes 1 − 1.5 − 1.5 + 2 = 0.
    const Real Grand = Total / (static_cast<Real>(N - 1) * (N - 2));
    for (int I = 1; I <= N; ++I)
        for (int J = 1; J <= N; ++J) D(I, J) = I == J ? 0 : SzekelyEntry(D(I, J), Rows[I], Rows[J], Grand);
}

Real VarianceUnit(int N, Real Total) {
    const Real Mean = Total / (static_cast<Real>(N) * (N - 1));
    return Mean * Mean;
}

Real UCentredDistances(SquareMatrix<Real>& D, const SampleView& Sample) {
    RequireBiasCorrectedSize(Sample.N);
    ClearFloatErrors();
    D.Resize(Sample.N);
    FillDistances(D, Sample);
    RaiseFloatErrors();
    Real Total = 0;
    for (int I = 1; I <= Sample.N; ++I) {
        const Real* Row = D.Row(I);
        for (int J = 1; J <= Sample.N; ++J) Total = Total + Row[J];
    }
    const Real Unit = VarianceUnit(Sample.N, Total);
    UDoubleCenter(D);
    RaiseFloatErrors();
    return Unit;
}

Real UProduct(const SquareMatrix<Real>& A, const SquareMatrix<Real>& B) {
    const int N = A.N();
    Real Sum = 0;
    for (int I = 1; I <= N; ++I) {
        const Real* RowA = A.Row(I);
        const Real* RowB = B.Row(I);
        for (int J = 1; J <= N; ++J) Sum = Sum + RowA[J] * RowB[J];
    }
    return UProductOfSum(N, Sum);
}

Real UProductOfSum(int N, Real Sum) { return Sum / (static_cast<Real>(N) * (N - 3)); }

// A constant side has Unit 0, where the relative test would be 0 < 0; the test against 0 catches
// it.
bool UVarianceGuarded(Real Variance, Real Unit) { return Variance <= 0 || Variance < EPS * Unit; }

CorrelationResult BcCorrelationOf(Real XY, Real XX, Real YY, Real UnitX, Real UnitY) {
    Moments M{XY, XX, YY};
    if (UVarianceGuarded(M.XX, UnitX)) M.XX = 0;
    if (UVarianceGuarded(M.YY, UnitY)) M.YY = 0;
    // Once one variance is 0 and both units are positive, this clears the other as well. With a
    // unit of 0 the strict comparison fails and the other variance stays, but R is 0 either way.
    if (std::sqrt(M.XX * M.YY) < EPS * std::sqrt(UnitX * UnitY)) {
        M.XX = 0;
        M.YY = 0;
    }
    const Real R = M.XX == 0 || M.YY == 0 ? 0 : M.XY / std::sqrt(M.XX * M.YY);
    return {M.XY, M.XX, M.YY, R};
}

CorrelationResult BcDistCorr(const SampleView& X, const SampleView& Y) {
    if (X.N != Y.N) throw std::invalid_argument("the two samples must have the same number of observations");
    SquareMatrix<Real> A, B;
    const Real UnitX = UCentredDistances(A, X);
    const Real UnitY = UCentredDistances(B, Y);
    ClearFloatErrors();
    const CorrelationResult R = BcCorrelationOf(UProduct(A, B), UProduct(A, A), UProduct(B, B), UnitX, UnitY);
    RaiseFloatErrors();
    return R;
}

USideVariance USideVarianceOf(const SampleView& S) {
    SquareMatrix<Real> A;
    USideVariance Side;
    Side.Unit = UCentredDistances(A, S);
    ClearFloatErrors();
    Side.Variance = UProduct(A, A);
    RaiseFloatErrors();
    return Side;
}

}  // namespace parvelin
