// The permutation test of the distance correlation of one coordinate a side
// by the sorted O(n log n) path: X is sorted once, and reordering Y's rows
// only renames Y's observations, so each permutation costs one cross sum
// ΣΣ |x_i − x_j|·|y_π(i) − y_π(j)| (a Fenwick pass) and the permuted row
// sums; the variances do not change.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/SampleView.h"
#include "large/CentredMoments.h"
#include "large/SortedDistance.h"
#include "permutation/CompactCrossSum.h"
#include "permutation/DirectCrossSum.h"
#include "permutation/PermutationRun.h"
#include "permutation/PermutationStream.h"

namespace parvelin {

class SortedSides {
public:
    // Which statistic a permutation gives: the squared distance correlation
    // (V-statistic) or the bias-corrected R*.
    enum class Statistic { Distance, BiasCorrected };

    // X and Y of one coordinate each and the same number of observations (at
    // least 4 for R*), finite.
    SortedSides(const SampleView& X, const SampleView& Y, Statistic Kind);

    int N() const { return X.N(); }

    // The statistic of X against Y's rows in the order Rows, as the sorted
    // large-sample path computes it for that sample (the identity gives its
    // value to rounding), in its wide sums. A floating-point error surfaces
    // as a FloatError. Safe to call from several threads at once.
    Real Exact(const RowOrder& Rows) const;

    // One thread's storage for Of, reused from order to order.
    struct Scratch {
        std::vector<CompactCrossSum::Node> Tree;
        std::vector<double> Permuted;
    };

    // A statistic that compares with the observed one (Exact at the
    // identity) as Exact does: where the double cross sum and the row means'
    // products decide the comparison within their bounds, the statistic at
    // the band's end on their side; Exact elsewhere.
    Real Of(const RowOrder& Rows, Scratch& Own) const;

    // How many orders so far needed Exact.
    std::int64_t Recomputed() const { return RecomputedOrders.load(); }

private:
    // The inner product of the centred matrices of X and of Y renamed, in the
    // variables' scaled units, from their cross sum.
    Real ScaledMoment(const large::WideReal& Cross, const large::SideMeans& RenamedYMeans) const;
    Real StatisticOf(Real Scaled) const;
    // Observation O of Y becomes NewIndex[O] when its rows are in the order Rows.
    static std::vector<std::uint32_t> NewIndices(const RowOrder& Rows);

    Statistic Kind;
    large::SortedVariable X, Y;
    large::SideMeans XMeans, YMeans;
    Real XX = 0;
    Real YY = 0;
    // R*'s variance units (stats/BiasCorrected.h).
    Real UnitX = 0;
    Real UnitY = 0;
    // The double pass: pair by pair for small samples, else the Fenwick pass.
    std::optional<DirectCrossSum> Direct;
    CompactCrossSum Compact;
    Real Observed = 0;  // ScaledMoment at the identity
    Real Band = 0;      // the bound of the compact sum's error on ScaledMoment
    // ScaledMoment is PerCross·S − PerRow·R + Constant in the cross sum S and
    // R = Σ_I m_I·l_Rows[I], the products of X's and the reordered Y's row
    // means; Of forms it from these, R in double from the row means rounded
    // (by observation, from 0), within RowError of PerRow·R.
    Real PerCross = 0, PerRow = 0, Constant = 0;
    std::vector<double> XRows, YRows;
    Real RowError = 0;
    // The statistics at Observed + Band and Observed − Band.
    Real Above = 0, Below = 0;
    mutable std::atomic<std::int64_t> RecomputedOrders{0};
};

PermutationTest TestSortedSides(const SortedSides& Sides, std::int64_t Permutations, std::uint64_t Seed,
                                const PermutationControls& Controls, WorkerPool& Pool);

}  // namespace parvelin
