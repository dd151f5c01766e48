#include "fast/DistanceSides.h"

#include "fast/TwoCores.h"

namespace parvelin::fast {
namespace {

constexpr int Block = 4;

// Rows are summed four at a time: four independent chains keep the adder
// busy while each chain still adds its terms in column order.
template <typename DistanceOf>
void RowMeans(int N, DistanceOf Distance, Means& M) {
    const int Blocks = (N + Block - 1) / Block;
    RunOnTwoCores([&](int Share) {
        for (int B = Share; B < Blocks; B += 2) {
            const int First = 1 + B * Block;
            const int Count = First + Block - 1 <= N ? Block : N - First + 1;
            Real T[Block] = {0, 0, 0, 0};
            for (int J = 1; J <= N; ++J)
                for (int K = 0; K < Count; ++K) T[K] = T[K] + Distance(First + K, J);
            for (int K = 0; K < Count; ++K) M.R[First + K] = T[K] / N;
        }
    });
    Real A = 0;
    for (int I = 1; I <= N; ++I) A = A + M.R[I];
    M.A = A / N;
}

}  // namespace

bool AbsIsExactDistance(int N, const NVector& Values) {
    const Real Small = 0x1p-8000L;
    const Real Large = 0x1p+8000L;
    for (int I = 1; I <= N; ++I) {
        const Real Magnitude = std::fabs(Values[I]);
        if (Magnitude != 0 && !(Magnitude >= Small && Magnitude <= Large)) return false;
    }
    return true;
}

void CopyColumn(int N, const DataMatrix& X, int K, NVector& Values) {
    for (int I = 1; I <= N; ++I) Values[I] = X[I][K];
}

void AbsDistanceMeans(int N, const NVector& Values, Means& M) {
    RowMeans(N, [&](int I, int J) { return std::fabs(Values[I] - Values[J]); }, M);
}

void StoredMeans(int N, const DistMatrix& D, Means& M) {
    RowMeans(N, [&](int I, int J) { return D[I][J]; }, M);
}

void FillDistances(int N, int P, const DataMatrix& X, DistMatrix& D) {
    ForEachRowOnTwoCores(N, [&](int I) {
        for (int J = 1; J <= N; ++J) {
            Real R = 0;
            for (int K = 1; K <= P; ++K) {
                const Real Difference = X[I][K] - X[J][K];
                R = R + Difference * Difference;
            }
            D[I][J] = std::sqrt(R);
        }
    });
}

void FillComplexDistances(int N, int P, const DataMatrix& XRe, const DataMatrix& XIm, DistMatrix& D) {
    ForEachRowOnTwoCores(N, [&](int I) {
        for (int J = 1; J <= N; ++J) {
            Real R = 0;
            for (int K = 1; K <= P; ++K) {
                const Real Re = XRe[I][K] - XRe[J][K];
                const Real Im = XIm[I][K] - XIm[J][K];
                R = (R + Re * Re) + Im * Im;
            }
            D[I][J] = std::sqrt(R);
        }
    });
}

}  // namespace parvelin::fast
