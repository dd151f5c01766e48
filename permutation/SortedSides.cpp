#include "permutation/SortedSides.h"

#include <cmath>
#include <stdexcept>
#include <vector>

#include "core/FloatErrors.h"
#include "large/UMoments.h"
#include "stats/BiasCorrected.h"

namespace parvelin {
namespace {

using large::SideMeans;
using large::SortedVariable;

const SampleView& OneCoordinate(const SampleView& S) {
    if (S.P != 1) throw std::invalid_argument("the sorted permutation test takes one coordinate per sample");
    large::RequireFinite(S);
    return S;
}

Real Moment(SortedSides::Statistic Kind, const large::WideReal& Sum, const SideMeans& A, const SideMeans& B) {
    return Kind == SortedSides::Statistic::Distance ? large::CentredMoment(Sum, A, B, large::Centring::Szekely)
                                                    : large::UCentredMoment(Sum, A, B);
}

class SortedWorker : public PermutationWorker {
public:
    explicit SortedWorker(const SortedSides& Sides) : Sides(Sides) {}
    std::vector<Real> Statistics(const RowOrder& Rows) override { return {Sides.Of(Rows)}; }

private:
    const SortedSides& Sides;
};

}  // namespace

SortedSides::SortedSides(const SampleView& XView, const SampleView& YView, Statistic Kind)
    : Kind(Kind),
      X(OneCoordinate(XView), 1),
      Y(OneCoordinate(YView), 1),
      XMeans(X.Distances()),
      YMeans(Y.Distances()),
      Compact(X, Y) {
    if (XView.N != YView.N) throw std::invalid_argument("the two samples must have the same number of observations");
    if (Kind == Statistic::BiasCorrected) RequireBiasCorrectedSize(XView.N);
    ClearFloatErrors();
    XX = std::scalbn(Moment(Kind, X.SquareSum(), XMeans, XMeans), 2 * X.Exponent());
    YY = std::scalbn(Moment(Kind, Y.SquareSum(), YMeans, YMeans), 2 * Y.Exponent());
    UnitX = std::scalbn(large::VarianceUnitOf(XMeans), 2 * X.Exponent());
    UnitY = std::scalbn(large::VarianceUnitOf(YMeans), 2 * Y.Exponent());
    RaiseFloatErrors();
    Observed = ScaledMoment(large::CrossDistanceSum(X, Y, [](double) {}), YMeans);
    // The moment takes the cross sum over n² (or n(n − 3)); its wide terms,
    // below 1024 in magnitude, round by far less than 2⁻⁷⁰ of that; and a
    // relative 2⁻⁶⁰ keeps the division and the root from rounding two
    // different moments to one statistic.
    const Real Size = static_cast<Real>(N());
    const Real PerCross = Kind == Statistic::Distance ? 1 / (Size * Size) : 1 / (Size * (Size - 3));
    Band = (Compact.Bound() * PerCross + 1024 * 0x1p-70L) * (1 + 0x1p-40L) + 0x1p-60L * std::fabs(Observed);
}

std::vector<std::uint32_t> SortedSides::NewIndices(const RowOrder& Rows) {
    std::vector<std::uint32_t> NewIndex(static_cast<std::size_t>(Rows.Size()));
    for (int I = 1; I <= Rows.Size(); ++I)
        NewIndex[static_cast<std::size_t>(Rows[I] - 1)] = static_cast<std::uint32_t>(I - 1);
    return NewIndex;
}

Real SortedSides::ScaledMoment(const large::WideReal& Cross, const SideMeans& RenamedYMeans) const {
    ClearFloatErrors();
    const Real Scaled = Moment(Kind, Cross, XMeans, RenamedYMeans);
    RaiseFloatErrors();
    return Scaled;
}

Real SortedSides::StatisticOf(Real Scaled) const {
    ClearFloatErrors();
    const Real XY = std::scalbn(Scaled, X.Exponent() + Y.Exponent());
    const Real R = Kind == Statistic::Distance ? large::CorrelationOf(XY, XX, YY).R : BcCorrelationOf(XY, XX, YY, UnitX, UnitY).R;
    RaiseFloatErrors();
    return R;
}

Real SortedSides::Exact(const RowOrder& Rows) const {
    const std::vector<std::uint32_t> NewIndex = NewIndices(Rows);
    const SortedVariable Renamed = Y.Renamed(NewIndex);
    return StatisticOf(ScaledMoment(large::CrossDistanceSum(X, Renamed, [](double) {}), YMeans.Renamed(NewIndex)));
}

Real SortedSides::Of(const RowOrder& Rows) const {
    const Real Estimate = ScaledMoment({Compact.Of(Rows), 0}, YMeans.Renamed(NewIndices(Rows)));
    if (std::fabs(Estimate - Observed) > Band + 0x1p-70L * std::fabs(Estimate)) return StatisticOf(Estimate);
    ++RecomputedOrders;
    return Exact(Rows);
}

PermutationTest TestSortedSides(const SortedSides& Sides, std::int64_t Permutations, std::uint64_t Seed,
                                const PermutationControls& Controls, WorkerPool& Pool) {
    return RunPermutations(
        Sides.N(), Permutations, Seed, [&Sides] { return std::make_unique<SortedWorker>(Sides); }, Controls, Pool);
}

}  // namespace parvelin
