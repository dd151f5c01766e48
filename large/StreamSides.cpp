/*
 * Packs a sample into one block, observation after observation, and turns runs of its squared
 * distances into similarities. Row chooses how a distance becomes a ratio, and Stage hands that
 * ratio to the caller's staging, whose results go to Out through one of two Store forms.
 */
#include "large/StreamSides.h"

namespace parvelin::large {

Coordinates::Coordinates(const SampleView& View)
    : Count(View.N), Width(View.P), Values(static_cast<std::size_t>(View.N) * View.P) {
    // The view counts from 1, the block from 0: with three coordinates, coordinate 2 of
    // observation 2 lands at 1·3 + 1 = 4.
    for (int I = 1; I <= View.N; ++I)
        for (int K = 1; K <= View.P; ++K) Values[static_cast<std::size_t>(I - 1) * Width + (K - 1)] = View(I, K);
    SplitSingleCoordinate();
}

void Coordinates::SplitSingleCoordinate() {
    if (Width != 1) return;
    Pairs.resize(Values.size());
    for (std::size_t I = 0; I < Values.size(); ++I) {
        if (!Split(Values[I], Pairs[I])) {
            // One inexact value drops all pairs, since WithRun tests only whether Pairs is empty
            // before reading a whole run from it.
            Pairs = std::vector<DoubleDouble>();
            return;
        }
    }
}

Coordinates::Coordinates(const ComplexView& View)
    : Count(View.N()), Width(2 * View.P()), Values(static_cast<std::size_t>(View.N()) * 2 * View.P()) {
    for (int I = 1; I <= Count; ++I) {
        for (int K = 1; K <= View.P(); ++K) {
            Real* Pair = &Values[static_cast<std::size_t>(I - 1) * Width + 2 * (K - 1)];
            Pair[0] = View.Re(I, K);
            Pair[1] = View.Im(I, K);
        }
    }
}

template <typename EntryValue>
template <typename RatioOf>
void SimilaritySide<EntryValue>::Stage(int I, int J0, int Count, Value* Out, Scratch& Staging, RatioOf Ratio) const {
    const auto Pair = [Out](int K, double Hi, double Lo) { Store(Out[K], Hi, Lo); };
    const auto Alone = [Out](int K, Real Value) { Store(Out[K], Value); };
    Data.WithRun(I, J0, [&](auto SquaredDistance) {
        // The staging's bounds are inclusive, hence Count − 1.
        Staging.Run(0, Count - 1, Bounded, [&](int K) { return Ratio(SquaredDistance(K)); }, Pair, Alone);
    });
}

template <typename EntryValue>
void SimilaritySide<EntryValue>::Row(int I, int J0, int Count, Value* Out, Scratch& Staging) const {
    // With S = 4 a squared distance of 6 becomes 6·0.25 = 1.5; S = 3 must divide, as 1/3 is
    // already rounded.
    if (SquareRatio && PowerOfTwoScale) {
        const Real Times = Reciprocal;
        Stage(I, J0, Count, Out, Staging, [Times](Real SquaredDistance) { return SquaredDistance * Times; });
    } else if (SquareRatio) {
        const Real Over = Scale;
        Stage(I, J0, Count, Out, Staging, [Over](Real SquaredDistance) { return SquaredDistance / Over; });
    } else {
        Stage(I, J0, Count, Out, Staging, [this](Real SquaredDistance) { return Kernel.Ratio(SquaredDistance); });
    }
}

// Row is defined here and not in the header, so another entry type needs its own line to link.
template class SimilaritySide<Real>;
template class SimilaritySide<DoubleDouble>;

}  // namespace parvelin::large
