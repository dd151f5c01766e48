#include "stats/BiasCorrected.h"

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
    OneBasedVector<Real> Rows;
    Rows.Resize(N);
    Real Total = 0;
    for (int I = 1; I <= N; ++I) {
        Real T = 0;
        for (int J = 1; J <= N; ++J) T = T + D(I, J);
        Rows[I] = T / (N - 2);
        Total = Total + T;
    }
    const Real Grand = Total / (static_cast<Real>(N - 1) * (N - 2));
    for (int I = 1; I <= N; ++I)
        for (int J = 1; J <= N; ++J) D(I, J) = I == J ? 0 : SzekelyEntry(D(I, J), Rows[I], Rows[J], Grand);
}

void UCentredDistances(SquareMatrix<Real>& D, const SampleView& Sample) {
    RequireBiasCorrectedSize(Sample.N);
    ClearFloatErrors();
    D.Resize(Sample.N);
    FillDistances(D, Sample);
    RaiseFloatErrors();
    UDoubleCenter(D);
    RaiseFloatErrors();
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

CorrelationResult BcCorrelationOf(Real XY, Real XX, Real YY) {
    // The guard of FinishVarCoVar on products already divided: by exactly 1.
    return CorrelationOf(FinishVarCoVar(1, Moments{XY, XX, YY}));
}

CorrelationResult BcDistCorr(const SampleView& X, const SampleView& Y) {
    if (X.N != Y.N) throw std::invalid_argument("the two samples must have the same number of observations");
    SquareMatrix<Real> A, B;
    UCentredDistances(A, X);
    UCentredDistances(B, Y);
    ClearFloatErrors();
    const CorrelationResult R = BcCorrelationOf(UProduct(A, B), UProduct(A, A), UProduct(B, B));
    RaiseFloatErrors();
    return R;
}

}  // namespace parvelin
