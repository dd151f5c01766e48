/*
 * Distance matrices are centred in place, reduced to three sums of products, and then normalised
 * to a correlation or split into a coherence. The guard in FinishVarCoVar sets negligible
 * variances to exactly 0, and the normalising functions test against the same threshold again, so
 * they never divide by a vanishing root.
 */
#include "stats/Centring.h"

#include <cmath>

namespace parvelin {

Real MeanOfMeans(int N, const OneBasedVector<Real>& R) {
    Real A = 0;
    for (int I = 1; I <= N; ++I) A = A + R[I];
    return A / N;
}

void SzekelyDoubleCenter(SquareMatrix<Real>& D) {
    const int N = D.N();
    OneBasedVector<Real> R;
    OneBasedVector<Real> C;
    R.Resize(N);
    C.Resize(N);
    for (int I = 1; I <= N; ++I) {
        Real T = 0;
        for (int J = 1; J <= N; ++J) T = T + D(I, J);
        R[I] = T / N;
    }
    // Each column summed from the first row down, all columns in one sweep
    // of the rows: the same additions as column by column, without a cache
    // miss per entry.
    for (int J = 1; J <= N; ++J) C[J] = 0;
    for (int I = 1; I <= N; ++I) {
        const Real* Row = D.Row(I);
        for (int J = 1; J <= N; ++J) C[J] = C[J] + Row[J];
    }
    for (int J = 1; J <= N; ++J) C[J] = C[J] / N;
    const Real A = MeanOfMeans(N, R);
    // Entries are overwritten only now, when R, C and A are all complete.
    for (int I = 1; I <= N; ++I)
        for (int J = 1; J <= N; ++J) D(I, J) = SzekelyEntry(D(I, J), R[I], C[J], A);
}

void UnbiasedDoubleCenter(SquareMatrix<Real>& D) {
    SzekelyDoubleCenter(D);
    const int N = D.N();
    // The trace must be read before the loop changes the diagonal. With N = 4 and trace 6, A is 2,
    // R0 is 1.5 and R1 is 0.5; taking 1.5 from four diagonal entries brings the trace to 0.
    const UnbiasedCorrections C = UnbiasedCorrectionsOf(N, [&D](int I) { return D(I, I); });
    for (int I = 1; I <= N; ++I) {
        D(I, I) = UnbiasedDiagonal(D(I, I), C);
        for (int J = I + 1; J <= N; ++J) {
            D(I, J) = UnbiasedOffDiagonal(D(I, J), C);
            D(J, I) = D(I, J);
        }
    }
}

Moments VarCoVar(const SquareMatrix<Real>& DX, const SquareMatrix<Real>& DY) {
    const int N = DX.N();
    Moments Sums;
    for (int I = 1; I <= N; ++I) {
        const Real* X = DX.Row(I);
        const Real* Y = DY.Row(I);
        for (int J = 1; J <= N; ++J) {
            Sums.XY = Sums.XY + X[J] * Y[J];
            Sums.XX = Sums.XX + X[J] * X[J];
            Sums.YY = Sums.YY + Y[J] * Y[J];
        }
    }
    return FinishVarCoVar(N, Sums);
}

Moments FinishVarCoVar(int N, const Moments& Sums) {
    const Real NN = EntryCount(N);
    Moments M{Sums.XY / NN, Sums.XX / NN, Sums.YY / NN};
    if (M.XX < EPS) M.XX = 0;
    if (M.YY < EPS) M.YY = 0;
    // One variance already set to 0 takes the other with it: 4 and 1e-6 become 4 and 0, then 0 and
    // 0.
    if (std::sqrt(M.XX * M.YY) < EPS) {
        M.XX = 0;
        M.YY = 0;
    }
    return M;
}

Real CorrelationFromMoments(const Moments& M) {
    if (M.XX < EPS || M.YY < EPS) return 0;
    return M.XY / std::sqrt(M.XX * M.YY);
}

CorrelationResult CorrelationOf(const Moments& M) { return {M.XY, M.XX, M.YY, CorrelationFromMoments(M)}; }

CoherenceResult CoherenceFromMoments(const Moments& Total, const PartCovariances& Parts) {
    CoherenceResult C;
    C.TotCovar = Total.XY;
    // TotCovar is already set here, so the covariance is reported even when the shares stay 0.
    if (Total.XX < EPS || Total.YY < EPS) return C;
    Real FRe = Parts.ReRe + Parts.ImIm;
    Real FIm = Parts.ReIm + Parts.ImRe;
    Real FTot = FRe + FIm;
    // A vanishing or negative sum cannot normalise the shares; they are then
    // passed on as they are.
    if (FTot < EPS) FTot = 1;
    // Sums 0.3 and 0.1 become shares 0.75 and 0.25, so a total of 0.8 splits into 0.6 and 0.2.
    FRe = FRe / FTot;
    FIm = FIm / FTot;
    const Real ZDen = std::sqrt(Total.XX * Total.YY);
    C.Tot = Total.XY / ZDen;
    C.Re = C.Tot * FRe;
    C.Im = C.Tot * FIm;
    return C;
}

}  // namespace parvelin
