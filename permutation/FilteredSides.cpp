#include "permutation/FilteredSides.h"

#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

#include "core/FloatErrors.h"
#include "permutation/FoldedSums.h"

namespace parvelin {
namespace {

constexpr Real DoubleUnit = 0x1p-53L, ExtendedUnit = 0x1p-64L;

// Copies Source into Target as doubles; false when an entry lies outside
// the range where the bound holds. Its Frobenius norm goes to Norm.
bool CompactCopy(const SquareMatrix<Real>& Source, SquareMatrix<double>& Target, Real& Norm) {
    const int N = Source.N();
    Target.Resize(N);
    Real Squares = 0;
    for (int I = 1; I <= N; ++I)
        for (int J = 1; J <= N; ++J) {
            const Real V = Source(I, J);
            const Real Magnitude = std::fabs(V);
            if (V != 0 && !(Magnitude >= 0x1p-1000L && Magnitude <= 0x1p480L)) return false;
            Target(I, J) = static_cast<double>(V);
            Squares = Squares + V * V;
        }
    // Rounded up past the error of its own sum and root.
    Norm = std::sqrt(Squares) * (1 + 0x1p-40L);
    return true;
}

Real Gamma(Real K, Real Unit) { return K * Unit / (1 - K * Unit); }

class FilteredWorker : public PermutationWorker {
public:
    explicit FilteredWorker(const FilteredSides& Sides) : Sides(Sides) {}
    std::vector<Real> Statistics(const RowOrder& Rows) override {
        return {Sides.Statistics(std::vector<RowOrder>{Rows}).front()};
    }
    int Batch() const override { return 8; }
    std::vector<std::vector<Real>> BatchStatistics(const std::vector<RowOrder>& Orders) override {
        std::vector<std::vector<Real>> Values;
        for (const Real V : Sides.Statistics(Orders)) Values.push_back({V});
        return Values;
    }

private:
    const FilteredSides& Sides;
};

}  // namespace

FilteredSides::FilteredSides(const CentredSides& Exact) : Exact(Exact) {
    if (Exact.IsComplex()) throw std::invalid_argument("the filtered permutation test takes real samples");
    Real NormX = 0, NormY = 0;
    Compact = CompactCopy(Exact.FoldedX(), X, NormX) && CompactCopy(Exact.CentredY(), Y, NormY);
    if (!Compact) {
        X.Release();
        Y.Release();
        return;
    }
    const int Size = N();
    ClearFloatErrors();
    Observed = FoldedSums(Exact.FoldedX(), Exact.CentredY(), {IdentityOrder(Size)}).front();
    RaiseFloatErrors();
    const Real M = NormX * NormY;
    const Real Depth = static_cast<Real>(FoldedSumDepth(Size));
    const Real Entries = std::pow(1 + DoubleUnit, 3) - 1;
    const Real DoubleError = (Entries + Gamma(Depth, DoubleUnit) * (1 + Entries)) * M +
                             static_cast<Real>(Size) * Size * 0x1p-1074L;
    const Real ExactError = Gamma(Depth + 1, ExtendedUnit) * M;
    Band = (DoubleError + ExactError) * (1 + 0x1p-40L) + 0x1p-60L * std::fabs(Observed) + 0x1p-16300L;
}

std::vector<Real> FilteredSides::Statistics(const std::vector<RowOrder>& Orders) const {
    if (!Compact) {
        RecomputedOrders += static_cast<std::int64_t>(Orders.size());
        std::vector<Real> Values;
        for (const std::vector<Real>& V : Exact.Statistics(Orders)) Values.push_back(V.front());
        return Values;
    }
    const std::vector<double> Sums = FoldedSums(X, Y, Orders);
    std::vector<Real> Values(Orders.size());
    for (std::size_t K = 0; K < Orders.size(); ++K) {
        const Real Sum = Sums[K];
        if (std::isfinite(Sums[K]) && std::fabs(Sum - Observed) > Band) {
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
                                  const PermutationControls& Controls) {
    return RunPermutations(
        Sides.N(), Permutations, Seed, [&Sides] { return std::make_unique<FilteredWorker>(Sides); }, Controls);
}

}  // namespace parvelin
