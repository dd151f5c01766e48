// A permutation test on stored matrices that reads half the bytes: each
// order's covariance sum is first taken over compact double copies of the
// centred entries, and recomputed exactly, by CentredSides::Statistics, only
// where it lies within a proven error bound of the observed sum. Elsewhere
// the double sum already decides whether the permuted statistic reaches the
// observed one, so the counts, and the p-values, are exactly those of the
// exact test for the same seed.
//
// The bound. With A (X's folded entries) and B (Y's) the stored values,
// S = Σ_{i≤j} A_ij·B_π(i)π(j) exactly and M = Σ|A_ij|·|B_π(i)π(j)| ≤ ‖A‖·‖B‖
// (Frobenius norms, by Cauchy–Schwarz): rounding the entries to double and
// their products costs at most (1 + u)³ − 1 of M, u = 2⁻⁵³; the pass adds
// every product through at most D = FoldedSumDepth(N) additions, γ_D of M
// (γ_k = k·u/(1 − k·u)); products of entries at least 2⁻¹⁰⁰⁰ that fall below
// double's range lose at most 2⁻¹⁰⁷⁴ each. The exact pass errs by at most
// γ_{D+1} of M in the extended type. A sum below the observed one by more
// than both bounds and a relative 2⁻⁶⁰ of it (so that the division and the
// root cannot round the two statistics together) gives a smaller
// statistic; one above it by more than both bounds a statistic at least as
// large.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/SquareMatrix.h"
#include "permutation/CentredSides.h"
#include "permutation/PermutationRun.h"

namespace parvelin {

class FilteredSides {
public:
    // The sides of a correlation (not a coherence), which must outlive this.
    explicit FilteredSides(const CentredSides& Exact);

    int N() const { return Exact.N(); }

    // For each order a statistic that compares with the observed one as the
    // exact statistic does: the double sum's where it decides the
    // comparison, the exact one elsewhere. Safe to call from several
    // threads at once.
    std::vector<Real> Statistics(const std::vector<RowOrder>& Orders) const;

    // How many orders so far needed the exact pass.
    std::int64_t Recomputed() const { return RecomputedOrders.load(); }

private:
    const CentredSides& Exact;
    // Every entry is 0 or of a magnitude between 2⁻¹⁰⁰⁰ and 2⁴⁸⁰ (where the
    // bound holds and no double sum can overflow); otherwise every order
    // takes the exact pass.
    bool Compact = false;
    SquareMatrix<double> X, Y;  // X's folded
    Real Observed = 0;          // the exact sum at the identity
    Real Band = 0;              // the sums within this of Observed are recomputed
    mutable std::atomic<std::int64_t> RecomputedOrders{0};
};

PermutationTest TestFilteredSides(const FilteredSides& Sides, std::int64_t Permutations, std::uint64_t Seed,
                                  const PermutationControls& Controls);

}  // namespace parvelin
