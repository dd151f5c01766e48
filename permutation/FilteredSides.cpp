#include "permutation/FilteredSides.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

#include "core/FloatErrors.h"
#include "permutation/BatchedSidesWorker.h"
#include "permutation/FoldedSums.h"

namespace parvelin {
namespace {

constexpr Real FloatUnit = 0x1p-24L, DoubleUnit = 0x1p-53L, ExtendedUnit = 0x1p-64L;

// Source scaled by 2^−Exponent, so that its largest magnitude lies in
// [1/2, 1), and rounded to floats into Target; returns the exponent and puts
// the scaled matrix's Frobenius norm, rounded up, into Norm.
int CompactCopy(const SquareMatrix<Real>& Source, SquareMatrix<float>& Target, Real& Norm) {
    const int N = Source.N();
    Real Largest = 0;
    for (int I = 1; I <= N; ++I)
        for (int J = 1; J <= N; ++J) Largest = std::max(Largest, std::fabs(Source(I, J)));
    const int Exponent = Largest > 0 ? std::ilogb(Largest) + 1 : 0;
    Target.Resize(N);
    Real Squares = 0;
    for (int I = 1; I <= N; ++I)
        for (int J = 1; J <= N; ++J) {
            const Real V = std::scalbn(Source(I, J), -Exponent);
            Target(I, J) = static_cast<float>(V);
            Squares = Squares + V * V;
        }
    // Past the error of its own sum and root.
    Norm = std::sqrt(Squares) * (1 + 0x1p-40L);
    return Exponent;
}

Real Gamma(Real K, Real Unit) { return K * Unit / (1 - K * Unit); }

}  // namespace

FilteredSides::FilteredSides(const CentredSides& Exact) : Exact(Exact) {
    if (Exact.IsComplex()) throw std::invalid_argument("the filtered permutation test takes real samples");
    ClearFloatErrors();
    Real NormX = 0, NormY = 0;
    Exponent = CompactCopy(Exact.FoldedX(), X, NormX) + CompactCopy(Exact.CentredY(), Y, NormY);
    const int Size = N();
    Observed = FoldedSums(Exact.FoldedX(), Exact.CentredY(), {IdentityOrder(Size)}).front();
    const Real Products = static_cast<Real>(Size) * (Size + 1) / 2;
    const Real Depth = static_cast<Real>(FoldedSumDepth(Size));
    const Real M = NormX * NormY;
    const Real Entries = 2 * FloatUnit + FloatUnit * FloatUnit;
    const Real Gathered = Gamma(Depth, DoubleUnit);
    const Real CompactError = (Entries + Gathered * (1 + Entries)) * M + (1 + Gathered) * Products * 0x1p-148L;
    const Real ExactError = Gamma(Depth + 1, ExtendedUnit) * std::scalbn(M, Exponent) + Products * 0x1p-16440L;
    Band = (std::scalbn(CompactError, Exponent) + ExactError) * (1 + 0x1p-40L) + 0x1p-60L * std::fabs(Observed);
    RaiseFloatErrors();
}

std::vector<Real> FilteredSides::Statistics(const std::vector<RowOrder>& Orders) const {
    const std::vector<double> Sums = FoldedSums<float, double>(X, Y, Orders);
    std::vector<Real> Values(Orders.size());
    for (std::size_t K = 0; K < Orders.size(); ++K) {
        const Real Sum = std::scalbn(static_cast<Real>(Sums[K]), Exponent);
        if (std::fabs(Sum - Observed) > Band) {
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
        Sides.N(), Permutations, Seed,
        [&Sides] { return std::make_unique<BatchedSidesWorker<FilteredSides>>(Sides); }, Controls, Pool);
}

}  // namespace parvelin
