// The bias-corrected and partial distance correlations of LargeStatistics:
// the U-centred inner products from the sums of the V-statistic's paths.
#include <cmath>
#include <stdexcept>
#include <vector>

#include "core/FloatErrors.h"
#include "large/LargeStatistics.h"
#include "large/SortedDistance.h"
#include "large/StreamSides.h"
#include "large/StreamedSums.h"
#include "large/UMoments.h"
#include "stats/BiasCorrected.h"

namespace parvelin::large {
namespace {

// The samples' checks, as the V-statistic's paths make them.
void RequireSamples(std::initializer_list<const SampleView*> Samples) {
    // The first sample sets the size the others must match, so the list must not be empty.
    const int N = (*Samples.begin())->N;
    for (const SampleView* S : Samples) {
        if (S->N != N) throw std::invalid_argument("the samples must have the same number of observations");
        RequireFinite(*S);
    }
    RequireBiasCorrectedSize(N);
}

// The inner products (A·B) of every pair of the samples, in the units of the
// data: Products[I][J] for samples I and J; and each sample's variance unit.
struct ProductTable {
    // Symmetric, with each sample's own variance on the diagonal; both fillers write the two
    // halves.
    std::vector<std::vector<Real>> Products;
    std::vector<Real> Units;
};

// Sorts each sample once and reuses it for its variance and for its cross sums with every later
// sample. Every sample must have one coordinate.
ProductTable SortedProducts(const std::vector<const SampleView*>& Samples, const Controls& Control) {
    ClearFloatErrors();
    for (const SampleView* S : Samples) TouchSquaredRange(*S, 1);
    // Range errors of any sample surface here, before time is spent on sorting.
    RaiseFloatErrors();
    Control.Checkpoint(0);
    std::vector<SortedVariable> Sorted;
    std::vector<SideMeans> Means;
    for (const SampleView* S : Samples) {
        Sorted.emplace_back(*S, 1);
        Means.push_back(Sorted.back().Distances());
    }
    const std::size_t Count = Samples.size();
    // The cross sums split the last 0.9 of the progress evenly: three samples make three pairs of
    // 0.3 each, starting at 0.1, 0.4 and 0.7. A single sample has no pairs, so the divisor is 0
    // and Share goes unused; ClearFloatErrors must stay below this division, so that its flag is
    // not taken for an error of the data.
    const double Share = 0.9 / static_cast<double>(Count * (Count - 1) / 2);
    double Done = 0.1;
    ProductTable Table{std::vector<std::vector<Real>>(Count, std::vector<Real>(Count)), std::vector<Real>(Count)};
    auto& Products = Table.Products;
    ClearFloatErrors();
    for (std::size_t I = 0; I < Count; ++I) {
        // The sums are in each variable's scaled units, and a product of two distances carries
        // both exponents. With exponents 3 and −1, the first variance is multiplied by 2^6 and the
        // cross product by 2^2.
        const int Twice = 2 * Sorted[I].Exponent();
        Products[I][I] = std::scalbn(UCentredMoment(Sorted[I].SquareSum(), Means[I], Means[I]), Twice);
        Table.Units[I] = std::scalbn(VarianceUnitOf(Means[I]), Twice);
        for (std::size_t J = I + 1; J < Count; ++J) {
            // The callback reads Done by reference, so Done may move on only once the sum has
            // returned. It also lets a set cancel flag end the sum, since Checkpoint throws.
            const WideReal Cross =
                CrossDistanceSum(Sorted[I], Sorted[J], [&](double F) { Control.Checkpoint(Done + Share * F); });
            Done += Share;
            Products[I][J] = Products[J][I] = std::scalbn(UCentredMoment(Cross, Means[I], Means[J]),
                                                          Sorted[I].Exponent() + Sorted[J].Exponent());
        }
    }
    RaiseFloatErrors();
    return Table;
}

// Gets all products from a single pass over the pairs of observations, whatever the number of
// samples. The results need no rescaling here, unlike those of the sorted path.
ProductTable StreamedProducts(const PairStream& Stream, const std::vector<const SampleView*>& Samples,
                              const Controls& Control) {
    std::vector<DistanceSide> Sides;
    std::vector<ProductPair> Pairs;
    const int Count = static_cast<int>(Samples.size());
    for (int I = 0; I < Count; ++I) {
        Sides.emplace_back(Coordinates(*Samples[I]));
        for (int J = I; J < Count; ++J) Pairs.push_back({I, J});
    }
    ClearFloatErrors();
    const StreamedSums Sums = StreamSums(Stream, Sides, Pairs, Control, 0, 1);
    ProductTable Table{std::vector<std::vector<Real>>(Samples.size(), std::vector<Real>(Samples.size())),
                       std::vector<Real>(Samples.size())};
    for (std::size_t P = 0; P < Pairs.size(); ++P) {
        const int I = Pairs[P].A, J = Pairs[P].B;
        Table.Products[I][J] = Table.Products[J][I] = UCentredMoment(Sums.Products[P], Sums.Sides[I], Sums.Sides[J]);
    }
    for (int I = 0; I < Count; ++I) Table.Units[I] = VarianceUnitOf(Sums.Sides[I]);
    // One test covers the pass, the moments and the units, so no table leaves here with an error
    // pending.
    RaiseFloatErrors();
    return Table;
}

ProductTable InnerProducts(const PairStream& Stream, std::initializer_list<const SampleView*> Samples,
                      const Controls& Control) {
    ProductTable Table =
        SortsUProducts(Samples) ? SortedProducts(Samples, Control) : StreamedProducts(Stream, Samples, Control);
    // Reports completion for both paths, but still throws Cancelled if the flag was set late,
    // dropping the finished table.
    Control.Checkpoint(1);
    return Table;
}

// Works from the table alone, so further pairs cost no new pass. It clears and tests the flags
// itself, which ties an error to the pair that caused it.
CorrelationResult Correlation(const ProductTable& Table, int I, int J) {
    const auto& P = Table.Products;
    ClearFloatErrors();
    const CorrelationResult R = BcCorrelationOf(P[I][J], P[I][I], P[J][J], Table.Units[I], Table.Units[J]);
    RaiseFloatErrors();
    return R;
}

}  // namespace

CorrelationResult LargeStatistics::BcDistCorr(const SampleView& X, const SampleView& Y,
                                              const Controls& Control) const {
    RequireSamples({&X, &Y});
    return Correlation(InnerProducts(Stream, {&X, &Y}, Control), 0, 1);
}

PartialResult LargeStatistics::PartialDistCorr(const SampleView& X, const SampleView& Y, const SampleView& Z,
                                               const Controls& Control) const {
    RequireSamples({&X, &Y, &Z});
    // One table serves all three correlations, with X, Y and Z at indices 0, 1 and 2.
    const ProductTable P = InnerProducts(Stream, {&X, &Y, &Z}, Control);
    ClearFloatErrors();
    // The three arguments may be evaluated in any order, as each call only reads the table and
    // handles its own flags.
    const PartialResult R =
        PartialFromCorrelations(Correlation(P, 0, 1).R, Correlation(P, 0, 2).R, Correlation(P, 1, 2).R);
    RaiseFloatErrors();
    return R;
}

USideVariance LargeStatistics::USide(const SampleView& S, const Controls& Control) const {
    RequireSamples({&S});
    // With one sample the table is 1×1: only the variance and its unit are computed, and no cross
    // sum is taken.
    const ProductTable Table = InnerProducts(Stream, {&S}, Control);
    return {Table.Products[0][0], Table.Units[0]};
}

}  // namespace parvelin::large
