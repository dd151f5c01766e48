// A permutation test on stored matrices that reads a quarter of the bytes:
// each order's covariance sum is first taken over compact copies of the
// centred entries (floats, scaled by a power of two so that the largest lies
// just below 1, their products exact in double and summed in double), and
// recomputed exactly, by CentredSides::Statistics, only where it lies within
// a proven error bound of the observed sum. Elsewhere the compact sum already
// decides whether the permuted statistic reaches the observed one, so the
// counts, and the p-values, are exactly those of the exact test for the
// same seed.
//
// The bound, in the scaled units. With A (X's folded entries) and B (Y's) the
// stored values, S = Σ_{i≤j} A_ij·B_π(i)π(j) exactly over P = N(N+1)/2
// products and M = Σ|A_ij|·|B_π(i)π(j)| ≤ ‖A‖·‖B‖ (Frobenius norms, by
// Cauchy–Schwarz): a float a of an entry A errs by at most u|A| + 2⁻¹⁵⁰
// (u = 2⁻²⁴; the second term where it falls below float's normal range), so
// a product errs by at most E·|A||B| + 2⁻¹⁴⁸ with E = 2u + u² (entries below
// 1); the pass adds every product through at most D = FoldedSumDepth(N)
// additions in double, which cost γ_D of the products' magnitudes
// (γ_k = k·v/(1 − k·v), v = 2⁻⁵³). The exact pass errs by at most γ_{D+1} of
// M in the extended type. A sum below the observed one by more than both
// bounds and a relative 2⁻⁶⁰ of it (so that the division and the root cannot
// round the two statistics together) gives a smaller statistic; one above it
// by more than both bounds a statistic at least as large.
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
    SquareMatrix<float> X, Y;  // X's folded, each scaled by 2^−Exponent
    int Exponent = 0;          // the two sides' scales together
    Real Observed = 0;         // the exact sum at the identity
    Real Band = 0;             // the sums within this of Observed are recomputed
    mutable std::atomic<std::int64_t> RecomputedOrders{0};
};

PermutationTest TestFilteredSides(const FilteredSides& Sides, std::int64_t Permutations, std::uint64_t Seed,
                                  const PermutationControls& Controls, WorkerPool& Pool);

}  // namespace parvelin
