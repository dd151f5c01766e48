// A permutation test on stored matrices that reads little of them: each
// order's covariance sum is first taken by a cheap pass
// (permutation/CompactPass.h) whose distance from the exact sum is proven
// bounded, and recomputed exactly, by CentredSides::Statistics, only where it
// lies within that bound and the exact pass's own of the observed sum.
// Elsewhere the cheap sum already decides whether the permuted statistic
// reaches the observed one, so the counts, and the p-values, are exactly
// those of the exact test for the same seed.
//
// The exact pass errs by at most γ_(D+1) of M = Σ|F_IJ|·|B_π(I)π(J)| over
// I ≤ J in the extended type (D = FoldedSumDepth(N), u = 2⁻⁶⁴), and
// M ≤ ‖F‖·‖B‖ by Cauchy–Schwarz, F's norm over its upper triangle and B's
// over all its entries. A sum below the observed one by more than both
// bounds and a relative 2⁻⁶⁰ of it (so that the division and the root cannot
// round the two statistics together) gives a smaller statistic; one above it
// by more than both bounds a statistic at least as large.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "core/SampleView.h"
#include "permutation/CentredSides.h"
#include "permutation/CompactPass.h"
#include "permutation/PermutationRun.h"

namespace parvelin {

class FilteredSides {
public:
    // The sides of a correlation (not a coherence), which must outlive this,
    // read through compact copies of both matrices.
    explicit FilteredSides(const CentredSides& Exact);

    // The sides of a distance correlation or R* of a sample whose Y side
    // (which need not outlive this) has the coordinates Y: up to
    // DistanceSums::MostCoordinates of them, the cheap pass computes Y's
    // distances rather than reading them, prepared on two threads of Pool
    // (otherwise it reads compact matrices).
    FilteredSides(const CentredSides& Exact, const SampleView& Y, WorkerPool& Pool);

    int N() const { return Exact.N(); }
    int Batch() const { return Pass->Batch(); }

    // For each order a statistic that compares with the observed one as the
    // exact statistic does: the cheap sum's where it decides the
    // comparison, the exact one elsewhere. Safe to call from several
    // threads at once.
    std::vector<Real> Statistics(const std::vector<RowOrder>& Orders) const;

    // How many orders so far needed the exact pass.
    std::int64_t Recomputed() const { return RecomputedOrders.load(); }

private:
    FilteredSides(const CentredSides& Exact, std::unique_ptr<CompactPass> Pass, WorkerPool* Pool);

    const CentredSides& Exact;
    std::unique_ptr<CompactPass> Pass;
    Real Observed = 0;  // the exact sum at the identity
    Real Band = 0;      // the sums within this of Observed are recomputed
    mutable std::atomic<std::int64_t> RecomputedOrders{0};
};

PermutationTest TestFilteredSides(const FilteredSides& Sides, std::int64_t Permutations, std::uint64_t Seed,
                                  const PermutationControls& Controls, WorkerPool& Pool);

}  // namespace parvelin
