#include "permutation/DistanceSums.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "permutation/DistanceRowShares.h"

namespace parvelin {
namespace {

constexpr Real Subnormal = 0x1p-16445L;  // the extended type's smallest step

std::size_t At(int Row, int Column, int Stride) {
    return static_cast<std::size_t>(Row) * static_cast<std::size_t>(Stride) + static_cast<std::size_t>(Column);
}

// Y's coordinates less the middle of their range, scaled by 2^−Exponent so
// that all lie below 1 in magnitude, as floats: coordinate C of observation
// K (both from 0) at C·Stride + K, zero beyond the last observation.
std::vector<float> CompactCoordinates(const SampleView& Y, int Stride, int& Exponent) {
    std::vector<Real> Middle(static_cast<std::size_t>(Y.P));
    Real Spread = 0;
    for (int C = 1; C <= Y.P; ++C) {
        Real Low = Y(1, C), High = Y(1, C);
        for (int K = 2; K <= Y.N; ++K) {
            Low = std::min(Low, Y(K, C));
            High = std::max(High, Y(K, C));
        }
        Middle[static_cast<std::size_t>(C - 1)] = Low / 2 + High / 2;
        Spread = std::max({Spread, High / 2 - Low / 2});
    }
    Exponent = Spread > 0 ? std::ilogb(Spread) + 2 : 0;
    std::vector<float> Values(At(Y.P, 0, Stride), 0.0F);
    for (int C = 1; C <= Y.P; ++C)
        for (int K = 1; K <= Y.N; ++K)
            Values[At(C - 1, K - 1, Stride)] =
                static_cast<float>(std::scalbn(Y(K, C) - Middle[static_cast<std::size_t>(C - 1)], -Exponent));
    return Values;
}

// The first column (from 0) that row I's share takes: the row's own
// column, which holds 0, rounded down to whole shares.
int FirstColumn(int I) { return I / DistanceShareWidth * DistanceShareWidth; }

// Work(From, To, Share) on rows From..To−1 (from 0): share 0 takes the
// rows below Split, share 1 the rest, on two threads of Pool where it has
// them. Each share adds up what it finds on its own, and the shares' sums
// meet in their order, so no result depends on the threads.
template <typename Work>
void InTwoShares(WorkerPool& Pool, int Split, int N, const Work& Of) {
    Pool.Run(2, [&](int Share) { Share == 0 ? Of(0, Split, 0) : Of(Split, N, 1); });
}

}  // namespace

DistanceSums::DistanceSums(const CentredSides& Exact, const SampleView& Y, WorkerPool& Pool)
    : N(Exact.N()), Count(Y.P), Stride((Exact.N() + DistanceShareWidth - 1) / DistanceShareWidth * DistanceShareWidth) {
    const SquareMatrix<Real>& X = Exact.FoldedX();
    const SquareMatrix<Real>& B = Exact.CentredY();
    const std::size_t Size = static_cast<std::size_t>(N);
    const int Half = N / 2;
    // The first rows of a triangle that hold half its entries.
    const int TriangleHalf = static_cast<int>(N * (1 - 1 / std::sqrt(2.0)));

    // X's strict upper triangle as floats, and what their rounding leaves;
    // c_I from its row and, share by share, from its column.
    Real Largest[2] = {0, 0};
    InTwoShares(Pool, TriangleHalf, N, [&](int From, int To, int Share) {
        for (int I = From + 1; I <= To; ++I)
            for (int J = I + 1; J <= N; ++J) Largest[Share] = std::max(Largest[Share], std::fabs(X(I, J)));
    });
    const Real XLargest = std::max(Largest[0], Largest[1]);
    const int XExponent = XLargest > 0 ? std::ilogb(XLargest) + 1 : 0;
    const Real Down = std::scalbn(Real{1}, -XExponent), Up = std::scalbn(Real{1}, XExponent);
    RowStarts.assign(Size + 1, 0);
    for (int I = 0; I < N; ++I)
        RowStarts[static_cast<std::size_t>(I + 1)] =
            RowStarts[static_cast<std::size_t>(I)] + static_cast<std::size_t>(Stride - FirstColumn(I));
    F.assign(RowStarts[Size], 0.0F);
    XDiagonal.assign(Size, 0);
    Weights.assign(Size, 0);
    std::vector<Real> Columns[2] = {std::vector<Real>(Size, 0), std::vector<Real>(Size, 0)};
    Real CompactSquares[2] = {0, 0}, LeftSquares[2] = {0, 0}, Squares[2] = {0, 0}, Magnitudes[2] = {0, 0};
    InTwoShares(Pool, TriangleHalf, N, [&](int From, int To, int Share) {
        std::vector<Real>& Column = Columns[Share];
        for (int I = From + 1; I <= To; ++I) {
            XDiagonal[static_cast<std::size_t>(I - 1)] = X(I, I);
            Real Row = 0;
            for (int J = I + 1; J <= N; ++J) {
                const Real V = X(I, J);
                const float Compact = static_cast<float>(V * Down);
                F[RowStarts[static_cast<std::size_t>(I - 1)] + static_cast<std::size_t>(J - 1 - FirstColumn(I - 1))] =
                    Compact;
                const Real Left = std::fabs(V - Up * Compact) * (1 + 0x1p-63L) + Subnormal;
                CompactSquares[Share] = CompactSquares[Share] + static_cast<Real>(Compact) * Compact;
                LeftSquares[Share] = LeftSquares[Share] + Left * Left;
                Squares[Share] = Squares[Share] + V * V;
                Magnitudes[Share] = Magnitudes[Share] + std::fabs(V);
                Row = Row + V;
                Column[static_cast<std::size_t>(J - 1)] = Column[static_cast<std::size_t>(J - 1)] + V;
            }
            Weights[static_cast<std::size_t>(I - 1)] = Row;
        }
    });
    for (std::size_t I = 0; I < Size; ++I) Weights[I] = Weights[I] + (Columns[0][I] + Columns[1][I]);

    // Y's distances as the pass computes them, in full rows, and the rows'
    // sums of E_kl = 2^e_Y·d_kl − B_kl over l ≠ k.
    int YExponent = 0;
    Coordinates = CompactCoordinates(Y, Stride, YExponent);
    const Real YScale = std::scalbn(Real{1}, YExponent);
    std::vector<Real> RowSums(Size, 0);
    Real DistanceSquares[2] = {0, 0};
    InTwoShares(Pool, Half, N, [&](int From, int To, int Share) {
        for (int K = From; K < To; ++K) {
            const Real* BRow = B.Row(K + 1);
            Real Row = 0;
            for (int L = 0; L < N; ++L) {
                const float V = ComputedDistance(Coordinates.data(), Count, Stride, K, L);
                if (L > K) DistanceSquares[Share] = DistanceSquares[Share] + static_cast<Real>(V) * V;
                if (L != K) Row = Row + (YScale * V - BRow[L + 1]);
            }
            RowSums[static_cast<std::size_t>(K)] = Row;
        }
    });

    // s from the rows' sums: with E_kl = s_k + s_l for k ≠ l, row k adds up
    // to (N − 2)·s_k + Σs and all rows to 2(N − 1)·Σs.
    RowTerms.assign(Size, 0);
    YDiagonal.assign(Size, 0);
    if (N > 2) {
        Real Total = 0;
        for (const Real Row : RowSums) Total = Total + Row;
        const Real Common = Total / (2 * static_cast<Real>(N - 1));
        for (std::size_t K = 0; K < Size; ++K) RowTerms[K] = (RowSums[K] - Common) / static_cast<Real>(N - 2);
    }

    // What the distances and the row terms leave of B, bounded above.
    Real RestSquares[2] = {0, 0}, LargestDiagonals[2] = {0, 0}, LargestTerms[2] = {0, 0};
    InTwoShares(Pool, Half, N, [&](int From, int To, int Share) {
        for (int K = From; K < To; ++K) {
            const Real* BRow = B.Row(K + 1);
            const Real SK = RowTerms[static_cast<std::size_t>(K)];
            YDiagonal[static_cast<std::size_t>(K)] = BRow[K + 1];
            LargestDiagonals[Share] = std::max(LargestDiagonals[Share], std::fabs(BRow[K + 1]));
            LargestTerms[Share] = std::max(LargestTerms[Share], std::fabs(SK));
            for (int L = 0; L < N; ++L) {
                if (L == K) continue;
                const Real SL = RowTerms[static_cast<std::size_t>(L)],
                           Distance = YScale * ComputedDistance(Coordinates.data(), Count, Stride, K, L);
                const Real Computed = ((BRow[L + 1] - Distance) + SK) + SL;
                const Real Rest =
                    std::fabs(Computed) +
                    Gamma(3, ExtendedUnit) * (std::fabs(BRow[L + 1]) + Distance + std::fabs(SK) + std::fabs(SL)) +
                    4 * Subnormal;
                RestSquares[Share] = RestSquares[Share] + Rest * Rest;
            }
        }
    });
    const Real LargestDiagonal = std::max(LargestDiagonals[0], LargestDiagonals[1]);
    const Real LargestTerm = std::max(LargestTerms[0], LargestTerms[1]);

    Real DiagonalMagnitudes = 0, WeightMagnitudes = 0;
    for (std::size_t I = 0; I < Size; ++I) {
        DiagonalMagnitudes = DiagonalMagnitudes + std::fabs(XDiagonal[I]);
        WeightMagnitudes = WeightMagnitudes + std::fabs(Weights[I]);
    }
    Scale = std::scalbn(Real{1}, XExponent + YExponent);
    const Real Rows = static_cast<Real>(N);
    const Real NormD = RootUp(DistanceSquares[0] + DistanceSquares[1]);
    const Real Compact = Scale * RootUp(CompactSquares[0] + CompactSquares[1]) * NormD;
    const Real Extended = DiagonalMagnitudes * LargestDiagonal + LargestTerm * WeightMagnitudes;
    const Real Error = Gamma(2 * Rows + 8, DoubleUnit) * Compact +
                       YScale * RootUp(LeftSquares[0] + LeftSquares[1]) * NormD +
                       RootUp(Squares[0] + Squares[1]) * RootUp(RestSquares[0] + RestSquares[1]) +
                       Gamma(2 * Rows + 1, ExtendedUnit) * Extended + (2 * Rows + 2) * Subnormal +
                       Gamma(Rows + 2, ExtendedUnit) * LargestTerm * 2 * (Magnitudes[0] + Magnitudes[1]) +
                       2 * ExtendedUnit * (Compact + Extended);
    // Beyond the extended type's range the terms lose their bound: every
    // order is then recomputed.
    Bound = std::isnormal(Scale) ? Error * (1 + 0x1p-30L) : std::numeric_limits<Real>::infinity();
}

std::vector<Real> DistanceSums::Sums(const std::vector<RowOrder>& Orders) const {
    const std::size_t Batch = Orders.size();
    std::vector<float> Permuted(Batch * At(Count, 0, Stride), 0.0F);
    for (std::size_t P = 0; P < Batch; ++P) {
        float* Own = Permuted.data() + P * At(Count, 0, Stride);
        for (int C = 0; C < Count; ++C)
            for (int I = 0; I < N; ++I) Own[At(C, I, Stride)] = Coordinates[At(C, Orders[P][I + 1] - 1, Stride)];
    }
    // Each row of X's triangle, widened once for the batch.
    std::vector<double> Row(static_cast<std::size_t>(Stride));
    std::vector<double> Shares(Batch, 0);
    for (int I = 0; I + 1 < N; ++I) {
        const int First = FirstColumn(I);
        const float* Compact = F.data() + RowStarts[static_cast<std::size_t>(I)];
        for (int J = First; J < Stride; ++J) Row[static_cast<std::size_t>(J)] = Compact[J - First];
        for (std::size_t P = 0; P < Batch; ++P)
            Shares[P] = Shares[P] + DistanceRowShare(Row.data(), Permuted.data() + P * At(Count, 0, Stride), Count,
                                                     Stride, I, First);
    }
    std::vector<Real> Values(Batch);
    for (std::size_t P = 0; P < Batch; ++P) {
        Real Rest = 0;
        for (int I = 0; I < N; ++I) {
            const std::size_t K = static_cast<std::size_t>(Orders[P][I + 1] - 1);
            Rest = Rest + XDiagonal[static_cast<std::size_t>(I)] * YDiagonal[K];
            Rest = Rest - RowTerms[K] * Weights[static_cast<std::size_t>(I)];
        }
        Values[P] = Scale * static_cast<Real>(Shares[P]) + Rest;
    }
    return Values;
}

}  // namespace parvelin
