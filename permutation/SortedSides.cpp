#include "permutation/SortedSides.h"

#include <cmath>
#include <stdexcept>
#include <vector>

#include "core/FloatErrors.h"
#include "permutation/CompactPass.h"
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
    std::vector<Real> Statistics(const RowOrder& Rows) override { return {Sides.Of(Rows, Own)}; }

private:
    const SortedSides& Sides;
    SortedSides::Scratch Own;
};

// The row means rounded to double, by observation.
std::vector<double> Rounded(const SideMeans& Means) {
    std::vector<double> Values;
    for (const large::WideReal& Row : Means.RowMeans()) Values.push_back(static_cast<double>(large::Value(Row)));
    return Values;
}

// The Euclidean norm, rounded up.
Real NormOf(const std::vector<double>& Values) {
    Real Squares = 0;
    for (const Real V : Values) Squares = Squares + V * V;
    return RootUp(Squares);
}

}  // namespace

SortedSides::SortedSides(const SampleView& XView, const SampleView& YView, Statistic Kind)
    : Kind(Kind),
      X(OneCoordinate(XView), 1),
      Y(OneCoordinate(YView), 1),
      XMeans(X.Distances()),
      YMeans(Y.Distances()),
      Compact(X, Y) {
    if (XView.N != YView.N) throw std::invalid_argument("the two samples must have the same number of observations");
    if (N() <= DirectCrossSum::MostObservations) Direct.emplace(X, Y);
    if (Kind == Statistic::BiasCorrected) RequireBiasCorrectedSize(XView.N);
    ClearFloatErrors();
    XX = std::scalbn(Moment(Kind, X.SquareSum(), XMeans, XMeans), 2 * X.Exponent());
    YY = std::scalbn(Moment(Kind, Y.SquareSum(), YMeans, YMeans), 2 * Y.Exponent());
    UnitX = std::scalbn(large::VarianceUnitOf(XMeans), 2 * X.Exponent());
    UnitY = std::scalbn(large::VarianceUnitOf(YMeans), 2 * Y.Exponent());
    RaiseFloatErrors();
    Observed = ScaledMoment(large::CrossDistanceSum(X, Y, [](double) {}), YMeans);
    // The moment's coefficients as CentredMoment and UCentredMoment expand it.
    const Real Size = static_cast<Real>(N());
    const large::WideReal Grand = XMeans.GrandMean() * YMeans.GrandMean();
    if (Kind == Statistic::Distance) {
        PerCross = 1 / (Size * Size);
        PerRow = 2 / Size;
        Constant = large::Value(Grand);
    } else {
        PerCross = 1 / (Size * (Size - 3));
        PerRow = 2 * Size / ((Size - 2) * (Size - 3));
        Constant =
            large::Value(Grand * large::WideReal{Size * Size, 0}) * Size / ((Size - 1) * (Size - 2) * (Size - 3));
    }
    XRows = Rounded(XMeans);
    YRows = Rounded(YMeans);
    // Each mean rounded to double is within a unit (of double) of its own,
    // the means' norms within one of the rounded ones'; each product rounds
    // once, and the four chains of R add each through at most N/4 + 3
    // additions: R errs by at most γ_(N+8) of Σ|m_I|·|l_Rows[I]|, which is
    // at most the product of the norms whatever the order.
    RowError = PerRow * Gamma(Size + 8, DoubleUnit) * NormOf(XRows) * NormOf(YRows) * (1 + 0x1p-40L);
    // The moment takes the cross sum over n² (or n(n − 3)); its wide terms,
    // below 1024 in magnitude, round by far less than 2⁻⁷⁰ of that; and a
    // relative 2⁻⁶⁰ keeps the division and the root from rounding two
    // different moments to one statistic.
    const Real CrossBound = Direct ? Direct->Bound() : Compact.Bound();
    Band = (CrossBound * PerCross + 1024 * 0x1p-70L) * (1 + 0x1p-40L) + 0x1p-60L * std::fabs(Observed);
    // The statistic never falls as the moment grows, and beyond the band it
    // differs from the observed one unless it is constant (the variance
    // guard's 0): the statistics at the band's ends compare with the observed
    // one as every statistic beyond them does.
    Above = StatisticOf(Observed + Band);
    Below = StatisticOf(Observed - Band);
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
    // The identity's moment is the observed one, summed already.
    bool Identity = true;
    for (int I = 1; I <= Rows.Size() && Identity; ++I) Identity = Rows[I] == I;
    if (Identity) return StatisticOf(Observed);
    const std::vector<std::uint32_t> NewIndex = NewIndices(Rows);
    const SortedVariable Renamed = Y.Renamed(NewIndex);
    return StatisticOf(ScaledMoment(large::CrossDistanceSum(X, Renamed, [](double) {}), YMeans.Renamed(NewIndex)));
}

Real SortedSides::Of(const RowOrder& Rows, Scratch& Own) const {
    const Real Cross = Direct ? Direct->Of(Rows, Own.Permuted) : Compact.Of(Rows, Own.Tree);
    const double* XMean = XRows.data();
    const double* YMean = YRows.data();
    const int* Row = Rows.Data() + 1;  // Y's row (from 1) of X's observation I (from 0)
    double Chains[4] = {0, 0, 0, 0};
    int I = 0;
    for (; I + 4 <= N(); I += 4)
        for (int K = 0; K < 4; ++K) Chains[K] = Chains[K] + XMean[I + K] * YMean[Row[I + K] - 1];
    for (; I < N(); ++I) Chains[0] = Chains[0] + XMean[I] * YMean[Row[I] - 1];
    const Real RowProducts = (Chains[0] + Chains[1]) + (Chains[2] + Chains[3]);
    const Real Estimate = (PerCross * Cross - PerRow * RowProducts) + Constant;
    // Against the moment of the wide sums from the same cross sum: the row
    // sum's error, and a few roundings of each term and of the coefficients
    // (at most 2⁻⁵⁸ of their magnitudes in all, which also covers the wide
    // sums' own).
    const Real Margin =
        Band + RowError +
        0x1p-58L * (PerCross * std::fabs(Cross) + PerRow * std::fabs(RowProducts) + std::fabs(Constant));
    if (std::fabs(Estimate - Observed) > Margin) return Estimate > Observed ? Above : Below;
    ++RecomputedOrders;
    return Exact(Rows);
}

PermutationTest TestSortedSides(const SortedSides& Sides, std::int64_t Permutations, std::uint64_t Seed,
                                const PermutationControls& Controls, WorkerPool& Pool) {
    return RunPermutations(
        Sides.N(), Permutations, Seed, [&Sides] { return std::make_unique<SortedWorker>(Sides); }, Controls, Pool);
}

}  // namespace parvelin
