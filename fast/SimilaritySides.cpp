#include "fast/SimilaritySides.h"

#include <cfenv>

#include "core/FloatErrors.h"
#include "fast/TwoCores.h"
#include "stats/SquaredDistance.h"
#include "stats/uSimCorrMath.h"

namespace parvelin::fast {
namespace {

// What went wrong in a row of the kernel: floating-point flags, or the power
// rule's own error.
constexpr int InvalidArgumentStatus = -1;
int RowStatus[MaxN + 1];

// Copies the upper triangle into the lower one, tile by tile so that the
// strided writes stay within the cache.
void MirrorUpper(int N, PackedMatrix K) {
    constexpr int Tile = 32;
    const int Tiles = (N + Tile - 1) / Tile;
    RunOnTwoCores([&](int Share) {
        for (int TJ = Share; TJ < Tiles; TJ += 2) {
            const int FirstJ = 1 + TJ * Tile;
            const int LastJ = FirstJ + Tile - 1 < N ? FirstJ + Tile - 1 : N;
            for (int TI = 0; TI <= TJ; ++TI) {
                const int FirstI = 1 + TI * Tile;
                const int LastI = FirstI + Tile - 1 < N ? FirstI + Tile - 1 : N;
                for (int I = FirstI; I <= LastI; ++I) {
                    const Real* Upper = K.Row(I);
                    for (int J = FirstJ > I + 1 ? FirstJ : I + 1; J <= LastJ; ++J) K.Row(J)[I] = Upper[J];
                }
            }
        }
    });
}

template <typename SquaredDistanceOf>
void Fill(int N, Real Alpha, Real S, PackedMatrix K, SquaredDistanceOf SquaredDistance) {
    const Real HalfAlpha = Alpha / 2;
    ForEachRowOnTwoCores(N, [&](int I) {
        std::feclearexcept(FE_ALL_EXCEPT);
        Real* Row = K.Row(I);
        Row[I] = 1;
        try {
            for (int J = I + 1; J <= N; ++J) Row[J] = Similarity(SquaredDistance(I, J), HalfAlpha, S);
            RowStatus[I] = std::fetestexcept(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW);
        } catch (const FloatError&) {
            RowStatus[I] = InvalidArgumentStatus;
        }
    });
    ClearFloatErrors();
    for (int I = 1; I <= N; ++I) {
        if (RowStatus[I] == InvalidArgumentStatus) throw FloatError(InvalidArgumentMessage);
        if (RowStatus[I] != 0) {
            std::feraiseexcept(RowStatus[I]);
            RaiseFloatErrors();
        }
    }
    MirrorUpper(N, K);
}

}  // namespace

void FillKernel(int N, Real Alpha, Real S, const DataMatrix& X, int P, PackedMatrix K) {
    Fill(N, Alpha, S, K, [&](int I, int J) { return SquaredDistance(X, P, I, J); });
}

void FillComplexKernel(int N, Real Alpha, Real S, const DataMatrix& XRe, const DataMatrix& XIm, int P,
                       PackedMatrix K) {
    Fill(N, Alpha, S, K, [&](int I, int J) { return ComplexSquaredDistance(XRe, XIm, P, I, J); });
}

void CentreKernel(int N, PackedMatrix K, SimilarityCentring& C) {
    RowMeans(N, [&](int I, int J) { return K.Row(I)[J]; }, C.M);
    Real T = 0;
    for (int I = 1; I <= N; ++I) T = T + (((K.Row(I)[I] - C.M.R[I]) - C.M.R[I]) + C.M.A);
    const Real A = T / (N - 1);
    C.R0 = (1 - static_cast<Real>(1) / N) * A;
    C.R1 = A / N;
}

}  // namespace parvelin::fast
