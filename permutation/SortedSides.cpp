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

// The inner product of the two sides' centred matrices, in the data's units.
Real Moment(SortedSides::Statistic Kind, const large::WideReal& Sum, const SortedVariable& A, const SideMeans& MA,
            const SortedVariable& B, const SideMeans& MB) {
    const Real Scaled = Kind == SortedSides::Statistic::Distance
                            ? large::CentredMoment(Sum, MA, MB, large::Centring::Szekely)
                            : large::UCentredMoment(Sum, MA, MB);
    return std::scalbn(Scaled, A.Exponent() + B.Exponent());
}

const SampleView& OneCoordinate(const SampleView& S) {
    if (S.P != 1) throw std::invalid_argument("the sorted permutation test takes one coordinate per sample");
    large::RequireFinite(S);
    return S;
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
    : Kind(Kind), X(OneCoordinate(XView), 1), Y(OneCoordinate(YView), 1), XMeans(X.Distances()), YMeans(Y.Distances()) {
    if (XView.N != YView.N) throw std::invalid_argument("the two samples must have the same number of observations");
    if (Kind == Statistic::BiasCorrected) RequireBiasCorrectedSize(XView.N);
    ClearFloatErrors();
    XX = Moment(Kind, X.SquareSum(), X, XMeans, X, XMeans);
    YY = Moment(Kind, Y.SquareSum(), Y, YMeans, Y, YMeans);
    RaiseFloatErrors();
}

Real SortedSides::Of(const RowOrder& Rows) const {
    const int Size = N();
    // Row I of X meets row Rows[I] of Y: that observation of Y becomes I.
    std::vector<std::uint32_t> NewIndex(static_cast<std::size_t>(Size));
    for (int I = 1; I <= Size; ++I) NewIndex[static_cast<std::size_t>(Rows[I] - 1)] = static_cast<std::uint32_t>(I - 1);
    ClearFloatErrors();
    const SortedVariable Permuted = Y.Renamed(NewIndex);
    const large::WideReal Cross = large::CrossDistanceSum(X, Permuted, [](double) {});
    const Real XY = Moment(Kind, Cross, X, XMeans, Permuted, YMeans.Renamed(NewIndex));
    const Real R = Kind == Statistic::Distance ? large::CorrelationOf(XY, XX, YY).R : BcCorrelationOf(XY, XX, YY).R;
    RaiseFloatErrors();
    return R;
}

PermutationTest TestSortedSides(const SortedSides& Sides, std::int64_t Permutations, std::uint64_t Seed,
                                const PermutationControls& Controls) {
    return RunPermutations(
        Sides.N(), Permutations, Seed, [&Sides] { return std::make_unique<SortedWorker>(Sides); }, Controls);
}

}  // namespace parvelin
