// ΣΣ |x_i − x_j|·|y_π(i) − y_π(j)| of two sorted variables in double, pair
// by pair: for small samples the cheap first pass of the sorted permutation
// test, where the N²/2 products, sixteen lanes at a time on the vector unit,
// cost less than the Fenwick pass's walks (permutation/CompactCrossSum.h).
//
// The bound, for n observations of the variables' scaled values (|v| < 2,
// so |Δ| < 4). Rounding a value to double moves it by at most 2⁻⁵², a
// difference by 2⁻⁵¹; computing a difference rounds it by at most 4u
// (u = 2⁻⁵³), and the product of two differences by 16u: each product
// errs by at most 2⁻⁵⁰·8 + 16u + 2⁻¹⁰⁰ < 2⁻⁴⁶·⁵, and the doubled sum over the
// n(n − 1)/2 pairs by n²·2⁻⁴⁶. The lanes then add every product (below
// 16·(1 + u)) through at most D = n²/16 + 2n + 8 additions, which cost γ_D of
// the doubled products' magnitudes, 16.01·n²·γ_D. The wide sums of the exact
// pass err by far less than 16n²·2⁻⁷⁰, which the bound adds for them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/uVecMat.h"
#include "large/SortedDistance.h"
#include "permutation/PermutationStream.h"

namespace parvelin {

// The lanes a block takes at once, and where a block lies: its row and its
// first column (from 0).
constexpr int DirectCrossLanes = 16;
struct DirectCrossBlock {
    int Row, Column;
};

class DirectCrossSum {
public:
    // The largest sample for which the pairs cost less than the walks
    // (a whole order measured: 1.7 against 2.3 µs at n = 100, alike near
    // 250, 12 against 9 µs at 400).
    static constexpr int MostObservations = 250;

    // Two sorted variables of the same number of observations.
    DirectCrossSum(const large::SortedVariable& X, const large::SortedVariable& Y);

    // The sum for X against Y's rows in the order Rows, in the variables'
    // scaled units. Permuted is the caller's storage, reused from order to
    // order.
    double Of(const RowOrder& Rows, std::vector<double>& Permuted) const;

    // How far Of and the exact pass's CrossDistanceSum may lie from each
    // other, at most.
    Real Bound() const { return ErrorBound; }

private:
    int N = 0;
    int Stride = 0;  // N rounded up to whole lanes
    // The blocks of sixteen columns, row by row: of row I (from 0) before the
    // last, from its own column rounded down to whole lanes to the last;
    // their distances
    // |x_I − x_J| by observation, 0 at J ≤ I and beyond the last.
    std::vector<DirectCrossBlock> Blocks;
    std::vector<double> Distances;
    std::vector<double> YValues;  // by observation
    Real ErrorBound = 0;
};

namespace direct_cross_detail {
// Σ over the blocks of Σ_lanes D·|y_Row − y_(Column + lane)|, in 16 lanes of
// every 16th column that meet as DistanceRowShare's do; the two builds
// perform the same operations lane by lane, so the sum does not depend on
// the processor. One loop over all blocks, whatever their rows: rows of a
// few blocks each would cost a mispredicted branch apiece.
double PairsOnAvx2(const double* Distances, const DirectCrossBlock* Blocks, int Count, const double* Y);
double PairsOnBaseline(const double* Distances, const DirectCrossBlock* Blocks, int Count, const double* Y);
}  // namespace direct_cross_detail

}  // namespace parvelin
