// Row means of a symmetric matrix and the mean of those, in the reference
// order: each row summed over ascending columns, then the row means summed
// over ascending rows. For a matrix that is symmetric to the bit these are
// also the column means, so the columns are never walked.
#pragma once

#include "core/uVecMat.h"
#include "fast/RealPairs.h"
#include "fast/TwoCores.h"

namespace parvelin::fast {

struct Means {
    NVector R;
    PairVector RPairs;  // R as pairs of doubles, for the hot loops
    Real A = 0;
};

// Entry(I, J) gives entry [I][J]. Rows are summed four at a time: four
// independent chains keep the adder busy while each chain still adds its
// terms in column order.
template <typename EntryOf>
void RowMeans(int N, EntryOf Entry, Means& M) {
    constexpr int Block = 4;
    const int Blocks = (N + Block - 1) / Block;
    RunOnTwoCores([&](int Share) {
        for (int B = Share; B < Blocks; B += 2) {
            const int First = 1 + B * Block;
            const int Count = First + Block - 1 <= N ? Block : N - First + 1;
            Real T[Block] = {0, 0, 0, 0};
            for (int J = 1; J <= N; ++J)
                for (int K = 0; K < Count; ++K) T[K] = T[K] + Entry(First + K, J);
            for (int K = 0; K < Count; ++K) M.R[First + K] = T[K] / N;
        }
    });
    Real A = 0;
    for (int I = 1; I <= N; ++I) A = A + M.R[I];
    M.A = A / N;
}

// Holds the row means as pairs too; false when one of them cannot be held.
inline bool SplitMeans(int N, Means& M) { return SplitAll(N, M.R, M.RPairs); }

}  // namespace parvelin::fast
