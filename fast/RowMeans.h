// Row means of a symmetric matrix and the mean of those, in the reference
// order: each row summed over ascending columns, then the row means summed
// over ascending rows. For a matrix that is symmetric to the bit these are
// also the column means, so the columns are never walked.
#pragma once

#include "core/OneBasedVector.h"
#include "core/uVecMat.h"
#include "core/DoubleDouble.h"
#include "fast/RowClasses.h"
#include "fast/TwoShares.h"
#include "stats/Centring.h"

namespace parvelin::fast {

struct Means {
    OneBasedVector<Real> R;
    PairVector RPairs;  // R as pairs of doubles, for the hot loops
    Real A = 0;

    // Holds the row means as pairs too; false when one of them cannot be held.
    bool Split() { return SplitAll(R, RPairs); }
};

// The means as a side reads them, copied into the side so that its entries
// need no pointer to the Means beyond the pairs: the x87 loops are short of
// registers.
struct MeansView {
    const Real* R;           // R[I]: the mean of row I, read as a row begins
    const DoubleDouble* RPairs;  // RPairs[J]: the mean of row J, read per entry
    Real A;

    explicit MeansView(const Means& M) : R(M.R.Data()), RPairs(M.RPairs.Data()), A(M.A) {}
};

// The means of rows Row(1) .. Row(Rows) of an N×N matrix, at their indices
// among N; Entry(I, J) gives entry [I][J]. Rows are summed four at a time:
// four independent chains keep the adder busy while each chain still adds
// its terms in column order.
template <typename RowOf, typename EntryOf>
OneBasedVector<Real> MeansOfRows(TwoShares& Shares, int N, int Rows, RowOf Row, EntryOf Entry) {
    OneBasedVector<Real> R;
    R.Resize(N);
    constexpr int Block = 4;
    const int Blocks = (Rows + Block - 1) / Block;
    Shares.Run([&](int Share) {
        for (int B = Share; B < Blocks; B += 2) {
            const int First = 1 + B * Block;
            const int Count = First + Block - 1 <= Rows ? Block : Rows - First + 1;
            int I[Block];
            for (int K = 0; K < Count; ++K) I[K] = Row(First + K);
            Real T[Block] = {0, 0, 0, 0};
            for (int J = 1; J <= N; ++J)
                for (int K = 0; K < Count; ++K) T[K] = T[K] + Entry(I[K], J);
            for (int K = 0; K < Count; ++K) R[I[K]] = T[K] / N;
        }
    });
    return R;
}

template <typename EntryOf>
Means RowMeans(TwoShares& Shares, int N, EntryOf Entry) {
    Means M;
    M.R = MeansOfRows(Shares, N, N, [](int I) { return I; }, Entry);
    M.A = MeanOfMeans(N, M.R);
    return M;
}

// The same for a matrix whose rows are equal within each class of
// observations: one row per class is summed.
template <typename EntryOf>
Means RowMeansByClass(TwoShares& Shares, int N, const RowClasses& Classes, EntryOf Entry) {
    Means M;
    M.R = MeansOfRows(Shares, N, Classes.Count, [&](int K) { return Classes.Representative[K - 1]; }, Entry);
    for (int I = 1; I <= N; ++I) M.R[I] = M.R[Classes.Representative[Classes.Of[I]]];
    M.A = MeanOfMeans(N, M.R);
    return M;
}

}  // namespace parvelin::fast
