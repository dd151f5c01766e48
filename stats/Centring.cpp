#include "stats/Centring.h"

#include <cmath>

namespace parvelin {

void SzekelyDoubleCenter(int N, DistMatrix& D) {
    NVector R;
    NVector C;
    for (int I = 1; I <= N; ++I) {
        Real T = 0;
        for (int J = 1; J <= N; ++J) T = T + D[I][J];
        R[I] = T / N;
    }
    for (int J = 1; J <= N; ++J) {
        Real T = 0;
        for (int I = 1; I <= N; ++I) T = T + D[I][J];
        C[J] = T / N;
    }
    Real A = 0;
    for (int I = 1; I <= N; ++I) A = A + R[I];
    A = A / N;
    for (int I = 1; I <= N; ++I)
        for (int J = 1; J <= N; ++J) D[I][J] = ((D[I][J] - R[I]) - C[J]) + A;
}

void UnbiasedDoubleCenter(int N, DistMatrix& D) {
    SzekelyDoubleCenter(N, D);
    Real A = 0;
    for (int I = 1; I <= N; ++I) A = A + D[I][I];
    A = A / (N - 1);
    const Real R0 = (1 - static_cast<Real>(1) / N) * A;
    const Real R1 = A / N;
    for (int I = 1; I <= N; ++I) {
        D[I][I] = D[I][I] - R0;
        for (int J = I + 1; J <= N; ++J) {
            D[I][J] = D[I][J] + R1;
            D[J][I] = D[I][J];
        }
    }
}

void VarCoVar(int N, Real& XY, Real& XX, Real& YY, const DistMatrix& DX, const DistMatrix& DY) {
    XY = 0;
    XX = 0;
    YY = 0;
    for (int I = 1; I <= N; ++I) {
        for (int J = 1; J <= N; ++J) {
            XY = XY + DX[I][J] * DY[I][J];
            XX = XX + DX[I][J] * DX[I][J];
            YY = YY + DY[I][J] * DY[I][J];
        }
    }
    FinishVarCoVar(N, XY, XX, YY);
}

void FinishVarCoVar(int N, Real& XY, Real& XX, Real& YY) {
    const Real NN = static_cast<Real>(N * N);
    XY = XY / NN;
    XX = XX / NN;
    YY = YY / NN;
    if (XX < EPS) XX = 0;
    if (YY < EPS) YY = 0;
    if (std::sqrt(XX * YY) < EPS) {
        XX = 0;
        YY = 0;
    }
}

Real CorrelationFromMoments(Real XY, Real XX, Real YY) {
    if (XX < EPS || YY < EPS) return 0;
    return XY / std::sqrt(XX * YY);
}

Coherence CoherenceFromMoments(Real TotCovar, Real TotVarX, Real TotVarY, Real ZXRYR, Real ZXRYI, Real ZXIYI,
                               Real ZXIYR) {
    Coherence C;
    if (TotVarX < EPS || TotVarY < EPS) return C;
    Real FRe = ZXRYR + ZXIYI;
    Real FIm = ZXRYI + ZXIYR;
    Real FTot = FRe + FIm;
    // A vanishing or negative sum cannot normalise the shares; they are then
    // passed on as they are.
    if (FTot < EPS) FTot = 1;
    FRe = FRe / FTot;
    FIm = FIm / FTot;
    const Real ZDen = std::sqrt(TotVarX * TotVarY);
    C.Tot = TotCovar / ZDen;
    C.Re = C.Tot * FRe;
    C.Im = C.Tot * FIm;
    return C;
}

}  // namespace parvelin
