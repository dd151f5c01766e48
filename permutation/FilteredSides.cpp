/*
 * Decides for each order whether a cheap sum is far enough from the observed one to stand, and
 * takes the exact statistic otherwise. The public constructors choose a pass and hand it to the
 * private one, which fixes Observed and Band; Statistics then only reads these, so the workers of
 * a run can share one object.
 */
#include "permutation/FilteredSides.h"

#include <cmath>
#include <stdexcept>
#include <vector>

#include "core/FloatErrors.h"
#include "permutation/BatchedSidesWorker.h"
#include "permutation/CompactMatrixSums.h"
#include "permutation/DistanceSums.h"
#include "permutation/FoldedSums.h"

namespace parvelin {
namespace {

// Called inside the constructors' initialisers, so complex sides are rejected before a pass is
// built from them.
const CentredSides& RealSides(const CentredSides& Exact) {
    if (Exact.IsComplex()) throw std::invalid_argument("the filtered permutation test takes real samples");
    return Exact;
}

// The Frobenius norm of A's entries at or above the diagonal (of all of
// them with Upper false), rounded up.
Real NormOf(const SquareMatrix<Real>& A, bool Upper) {
    const int N = A.N();
    Real Squares = 0;
    for (int I = 1; I <= N; ++I) {
        const Real* Row = A.Row(I);
        // F's sum reads only its upper triangle, but an order may send the pair (1, 2) to (5, 3),
        // below B's diagonal, so B's norm needs all entries.
        for (int J = Upper ? I : 1; J <= N; ++J) Squares = Squares + Row[J] * Row[J];
    }
    return RootUp(Squares);
}

std::unique_ptr<CompactPass> PassFor(const CentredSides& Exact, const SampleView& Y, WorkerPool& Pool) {
    if (Y.N == Exact.N() && Y.P >= 1 && Y.P <= DistanceSums::MostCoordinates)
        return std::make_unique<DistanceSums>(Exact, Y, Pool);
    return std::make_unique<CompactMatrixSums>(Exact);
}

}  // namespace

FilteredSides::FilteredSides(const CentredSides& Exact)
    : FilteredSides(Exact, std::make_unique<CompactMatrixSums>(RealSides(Exact)), nullptr) {}

FilteredSides::FilteredSides(const CentredSides& Exact, const SampleView& Y, WorkerPool& Pool)
    : FilteredSides(Exact, PassFor(RealSides(Exact), Y, Pool), &Pool) {}

FilteredSides::FilteredSides(const CentredSides& Exact, std::unique_ptr<CompactPass> Pass, WorkerPool* Pool)
    : Exact(Exact), Pass(std::move(Pass)) {
    const int Size = N();
    // The observed sum, whose errors are the exact test's, beside the norms
    // of the exact pass's bound, on two threads of Pool where given.
    Real Norms = 0;
    const auto Part = [&](int Task) {
        if (Task == 0) {
            // Floating-point flags belong to a thread, so they are cleared and checked within the
            // task that sums. The tasks write different variables and need no lock.
            ClearFloatErrors();
            Observed = FoldedSums(Exact.FoldedX(), Exact.CentredY(), {IdentityOrder(Size)}).front();
            RaiseFloatErrors();
        } else {
            Norms = NormOf(Exact.FoldedX(), true) * NormOf(Exact.CentredY(), false);
        }
    };
    if (Pool != nullptr) {
        Pool->Run(2, Part);
    } else {
        Part(0);
        Part(1);
    }
    const Real Products = static_cast<Real>(Size) * (Size + 1) / 2;
    const Real Depth = static_cast<Real>(FoldedSumDepth(Size));
    // Depth counts additions, and the 1 more is the product's own rounding: N = 100 gives 25 + 5 +
    // 100 = 130, hence Gamma(131).
    const Real ExactError = Gamma(Depth + 1, ExtendedUnit) * Norms + Products * 0x1p-16440L;
    // The parameter Pass hides the member and is empty after the move, hence this->Pass.
    Band = (this->Pass->Error() + ExactError) * (1 + 0x1p-40L) + 0x1p-60L * std::fabs(Observed);
    // A bound beyond the type's range recomputes every order; it is no
    // error of the test's.
    ClearFloatErrors();
}

std::vector<Real> FilteredSides::Statistics(const std::vector<RowOrder>& Orders) const {
    const std::vector<Real> Sums = Pass->Sums(Orders);
    std::vector<Real> Values(Orders.size());
    for (std::size_t K = 0; K < Orders.size(); ++K) {
        const Real Sum = Sums[K];
        // The comparison is strict and fails for an infinite Band: with Observed 10 and Band 0.5,
        // a sum of 10.5 is recomputed and 11 is kept. An infinite sum could pass it, so finiteness
        // is tested first.
        if (std::isfinite(Sum) && std::fabs(Sum - Observed) > Band) {
            // Drops flags left by the pass or an earlier order, so that only this conversion can
            // raise an error.
            ClearFloatErrors();
            Values[K] = Exact.CorrelationOfSum(Sum);
            RaiseFloatErrors();
        } else {
            ++RecomputedOrders;
            Values[K] = Exact.Statistics(Orders[K]).front();
        }
    }
    return Values;
}

PermutationTest TestFilteredSides(const FilteredSides& Sides, std::int64_t Permutations, std::uint64_t Seed,
                                  const PermutationControls& Controls, WorkerPool& Pool) {
    return RunPermutations(
        Sides.N(), Permutations, Seed, [&Sides] { return std::make_unique<BatchedSidesWorker<FilteredSides>>(Sides); },
        Controls, Pool);
}

}  // namespace parvelin
