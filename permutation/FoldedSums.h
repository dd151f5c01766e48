// Σ_IJ A_IJ·B_π(I)π(J) over stored N×N matrices for a batch of row orders,
// with A folded into its upper triangle: the pass of every permutation test
// on stored matrices, for entries of the extended type or compact copies.
#pragma once

#include <cstddef>
#include <vector>

#include "core/SquareMatrix.h"
#include "permutation/PermutationStream.h"

namespace parvelin {

// Row I's share of ΣΣ A_IJ·B_Order[I]Order[J] for a matrix A folded by Fold:
// its diagonal and upper triangle hold every product's weight, which halves
// the products and the entries read. Four partial sums keep the unit's adder
// busy; they meet in a fixed order, so the share depends on the order of the
// rows alone. Entries may be narrower than the sums: each is widened to the
// sums' type before it is multiplied.
template <typename Sum, typename Entry>
inline Sum RowShare(const Entry* ARow, const Entry* BRow, const int* Order, int I, int N) {
    const auto Product = [](Entry A, Entry B) { return static_cast<Sum>(A) * static_cast<Sum>(B); };
    Sum S0 = Product(ARow[I], BRow[Order[I]]), S1 = 0, S2 = 0, S3 = 0;
    int J = I + 1;
    for (; J + 3 <= N; J += 4) {
        S0 = S0 + Product(ARow[J], BRow[Order[J]]);
        S1 = S1 + Product(ARow[J + 1], BRow[Order[J + 1]]);
        S2 = S2 + Product(ARow[J + 2], BRow[Order[J + 2]]);
        S3 = S3 + Product(ARow[J + 3], BRow[Order[J + 3]]);
    }
    for (; J <= N; ++J) S0 = S0 + Product(ARow[J], BRow[Order[J]]);
    return (S0 + S1) + (S2 + S3);
}

// The most additions any one product goes through in FoldedSums of N rows:
// its row's chain of partial sums (at most N/4 + 3), their meeting (2)
// and the rows' total (N).
inline long FoldedSumDepth(int N) { return static_cast<long>(N) / 4 + 5 + N; }

// The sums of every order of a batch, the shares added row by row. The
// orders share each row of A while it is at hand, as memory, not
// arithmetic, bounds the pass at a few thousand rows; the next rows of B,
// whose entries are read in no order a prefetcher could guess, are fetched
// while the current ones are summed.
template <typename Entry, typename Sum = Entry>
std::vector<Sum> FoldedSums(const SquareMatrix<Entry>& A, const SquareMatrix<Entry>& B,
                            const std::vector<RowOrder>& Orders) {
    const int N = A.N();
    const std::size_t RowBytes = static_cast<std::size_t>(N) * sizeof(Entry);
    std::vector<Sum> Totals(Orders.size(), 0);
    for (int I = 1; I <= N; ++I) {
        for (const RowOrder& Rows : Orders) {
            if (I == N) break;
            const char* Next = reinterpret_cast<const char*>(B.Row(Rows[I + 1]) + 1);
            for (std::size_t Byte = 0; Byte < RowBytes; Byte += 64) __builtin_prefetch(Next + Byte);
        }
        const Entry* ARow = A.Row(I);
        for (std::size_t K = 0; K < Orders.size(); ++K) {
            const int* Order = Orders[K].Data();
            Totals[K] = Totals[K] + RowShare<Sum>(ARow, B.Row(Order[I]), Order, I, N);
        }
    }
    return Totals;
}

// A centred matrix is symmetric but for rounding, so A_IJ + A_JI, stored in
// the upper triangle, weighs the product with B_π(I)π(J) ≈ B_π(J)π(I).
template <typename T>
void Fold(SquareMatrix<T>& A) {
    const int N = A.N();
    for (int I = 1; I <= N; ++I)
        for (int J = I + 1; J <= N; ++J) A(I, J) = A(I, J) + A(J, I);
}

}  // namespace parvelin
