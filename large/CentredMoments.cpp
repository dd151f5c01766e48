/*
 * Expands the moment of two centred matrices into a raw product sum, row means and grand means, so
 * no matrix is formed. Row sums become means once, when a side is built, and CentredMoment
 * combines two such sides. The moments then pass the variance guard before a correlation is taken
 * from them.
 */
#include "large/CentredMoments.h"

#include <utility>

#include "core/FloatErrors.h"
#include "stats/Centring.h"

namespace parvelin::large {

SideMeans::SideMeans(std::vector<WideReal> RowSums, Real Diagonal)
    : Rows(std::move(RowSums)), DiagonalValue(Diagonal) {
    const Real Count = static_cast<Real>(Rows.size());
    CompensatedSum Total;
    for (WideReal& Row : Rows) {
        Row = Row / Count;
        Total.Add(Row);
    }
    Grand = Total.Total() / Count;
}

SideMeans SideMeans::Renamed(const std::vector<std::uint32_t>& NewIndex) const {
    SideMeans Copy;
    Copy.Rows.resize(Rows.size());
    // NewIndex must be a permutation of 0 to N − 1, or some mean stays unset: {2, 0, 1} turns
    // means {a, b, c} into {b, c, a}.
    for (std::size_t I = 0; I < Rows.size(); ++I) Copy.Rows[NewIndex[I]] = Rows[I];
    Copy.Grand = Grand;
    Copy.DiagonalValue = DiagonalValue;
    return Copy;
}

Real CentredMoment(const WideReal& SumKL, const SideMeans& K, const SideMeans& L, Centring Kind) {
    const Real N = static_cast<Real>(K.N());
    CompensatedSum RowProducts;
    for (int I = 0; I < K.N(); ++I) RowProducts.Add(K.RowMeans()[I] * L.RowMeans()[I]);
    WideReal Moment = SumKL / N / N - RowProducts.Total() / N - RowProducts.Total() / N +
                      K.GrandMean() * L.GrandMean();
    if (Kind == Centring::Unbiased) {
        // Each factor is a trace already divided by N, which leaves N − 1 as the only divisor. For
        // two observations at distance 1, the moment 0.25 loses (−0.5)·(−0.5) / 1 and becomes 0.
        const WideReal TraceK = WideReal{K.Diagonal(), 0} - K.GrandMean();
        const WideReal TraceL = WideReal{L.Diagonal(), 0} - L.GrandMean();
        Moment = Moment - TraceK * TraceL / (N - 1);
    }
    return Value(Moment);
}

Moments Guarded(Real XY, Real XX, Real YY) {
    // The reference's own guard, given sums already divided by N²: with
    // N = 1 its division is by exactly 1.
    return FinishVarCoVar(1, Moments{XY, XX, YY});
}

CorrelationResult CorrelationOf(Real XY, Real XX, Real YY) {
    RaiseFloatErrors();
    const Moments M = Guarded(XY, XX, YY);
    RaiseFloatErrors();
    const Real R = CorrelationFromMoments(M);
    RaiseFloatErrors();
    return {M.XY, M.XX, M.YY, R};
}

}  // namespace parvelin::large
