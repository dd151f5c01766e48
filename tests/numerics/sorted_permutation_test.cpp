// The permutation tests of one coordinate a side by the sorted path against
// the stored-matrix path (the V-statistic's and R*'s), against the bias-corrected
// statistic of each permuted sample computed afresh, and against its own
// wide sums where its double pass cannot decide: the same orders from the
// same seed give the same counts.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/SampleView.h"
#include "core/WorkerPool.h"
#include "large/SortedDistance.h"
#include "permutation/CentredSides.h"
#include "permutation/CentredPermutations.h"
#include "permutation/CompactCrossSum.h"
#include "permutation/DirectCrossSum.h"
#include "permutation/SortedSides.h"
#include "stats/BiasCorrected.h"
#include "tests/support/DigitAgreement.h"

namespace parvelin {
namespace {

using namespace test_support;

// One coordinate a side: Y = Strength·X² + noise, rounded to Grid when it is
// not 0 (ties).
struct Pair {
    SampleMatrix X, Y;
};

Pair Drawn(int N, Real Strength, Real Grid, unsigned Seed) {
    NormalSource Normal(Seed);
    Pair S{SampleMatrix(N, 1), SampleMatrix(N, 1)};
    for (int I = 1; I <= N; ++I) {
        S.X(I, 1) = Normal();
        S.Y(I, 1) = Strength * S.X(I, 1) * S.X(I, 1) + Normal();
        if (Grid != 0) {
            S.X(I, 1) = std::round(S.X(I, 1) / Grid) * Grid;
            S.Y(I, 1) = std::round(S.Y(I, 1) / Grid) * Grid;
        }
    }
    return S;
}

const struct {
    const char* Name;
    Real Strength, Grid;
} Cases[] = {{"independent", 0, 0}, {"weakly dependent", 0.15L, 0}, {"dependent", 1, 0}, {"ties", 0.1L, 0.5L}};

TEST(SortedPermutations, SameCountsAsTheStoredMatricesForTheSameSeed) {
    const PermutationControls Controls;
    for (const auto Kind : {SortedSides::Statistic::Distance, SortedSides::Statistic::BiasCorrected})
        for (const auto& Case : Cases)
            for (const std::uint64_t Seed : {1u, 99u}) {
                // An order that only swaps tied rows gives the observed R*
                // exactly: the sorted path's wide sums count it, while the
                // U-centred rows of tied observations, summed in their own
                // orders, may round it a unit below on the stored matrices.
                if (Kind == SortedSides::Statistic::BiasCorrected && Case.Grid != 0) continue;
                const Pair S = Drawn(150, Case.Strength, Case.Grid, static_cast<unsigned>(Seed) + 3);
                const SortedSides Sorted(S.X.View(), S.Y.View(), Kind);
                const PermutationTest Ours = TestSortedSides(Sorted, 299, Seed, Controls, DefaultPool());
                const CentredSides Stored = Kind == SortedSides::Statistic::Distance
                                                ? CentredSides::Distance(S.X.View(), S.Y.View())
                                                : CentredSides::BiasCorrected(S.X.View(), S.Y.View());
                const PermutationTest Matrix = TestCentredSides(Stored, 299, Seed, Controls, DefaultPool());
                EXPECT_EQ(Ours.PValues, Matrix.PValues) << Case.Name;
                ExpectDigits(Ours.Observed.front(), Matrix.Observed.front(), 15, Case.Name);
            }
}

// R* of X against Y's rows in each order, from stored U-centred matrices.
class FreshBiasCorrected : public PermutationWorker {
public:
    explicit FreshBiasCorrected(const Pair& S) : S(S) {}
    std::vector<Real> Statistics(const RowOrder& Rows) override {
        SampleMatrix Y(S.Y.N(), 1);
        for (int I = 1; I <= Y.N(); ++I) Y(I, 1) = S.Y(Rows[I], 1);
        return {BcDistCorr(S.X.View(), Y.View()).R};
    }

private:
    const Pair& S;
};

TEST(SortedPermutations, BiasCorrectedCountsAsEachPermutedSampleComputedAfresh) {
    const PermutationControls Controls;
    for (const auto& Case : Cases) {
        const Pair S = Drawn(40, Case.Strength, Case.Grid, 5);
        const SortedSides Sorted(S.X.View(), S.Y.View(), SortedSides::Statistic::BiasCorrected);
        const PermutationTest Ours = TestSortedSides(Sorted, 199, 7, Controls, DefaultPool());
        const PermutationTest Fresh = RunPermutations(
            40, 199, 7, [&S] { return std::make_unique<FreshBiasCorrected>(S); }, Controls, DefaultPool());
        EXPECT_EQ(Ours.PValues, Fresh.PValues) << Case.Name;
        ExpectDigits(Ours.Observed.front(), Fresh.Observed.front(), 15, Case.Name);
    }
}

// The sorted path's statistic in its wide sums alone, for every order.
class WideSums : public PermutationWorker {
public:
    explicit WideSums(const SortedSides& Sides) : Sides(Sides) {}
    std::vector<Real> Statistics(const RowOrder& Rows) override { return {Sides.Exact(Rows)}; }

private:
    const SortedSides& Sides;
};

TEST(SortedPermutations, TheDoublePassHandsBackTheOrdersItCannotDecide) {
    // Eight rows of two values each: many orders give the observed
    // statistic up to the rounding of their own order.
    SampleMatrix X(8, 1), Y(8, 1);
    for (int I = 1; I <= 8; ++I) {
        X(I, 1) = I % 2;
        Y(I, 1) = (I / 2) % 2 + 0.5L;
    }
    for (const auto Kind : {SortedSides::Statistic::Distance, SortedSides::Statistic::BiasCorrected}) {
        const SortedSides Sides(X.View(), Y.View(), Kind);
        const PermutationTest Filtered = TestSortedSides(Sides, 999, 2, {}, DefaultPool());
        const PermutationTest Wide =
            RunPermutations(8, 999, 2, [&Sides] { return std::make_unique<WideSums>(Sides); }, {}, DefaultPool());
        EXPECT_EQ(Filtered.PValues, Wide.PValues);
        EXPECT_EQ(Filtered.Observed, Wide.Observed);
        EXPECT_GT(Sides.Recomputed(), 1);
    }
}

// A side whose distance variance falls below the guard makes every
// statistic 0, so every order reaches the observed one: the filter's orders
// count as the stored matrices' do (R*'s guard, relative to the side's own
// scale, holds no such side back).
TEST(SortedPermutations, EveryOrderCountsWhereTheVarianceGuardHolds) {
    for (const auto Kind : {SortedSides::Statistic::Distance, SortedSides::Statistic::BiasCorrected})
        for (const int N : {60, DirectCrossSum::MostObservations + 37}) {
            Pair S = Drawn(N, 0.5L, 0, 29);
            for (int I = 1; I <= N; ++I) S.X(I, 1) = S.X(I, 1) / 1000;
            const SortedSides Sorted(S.X.View(), S.Y.View(), Kind);
            const PermutationTest Ours = TestSortedSides(Sorted, 99, 4, {}, DefaultPool());
            const CentredSides Stored = Kind == SortedSides::Statistic::Distance
                                            ? CentredSides::Distance(S.X.View(), S.Y.View())
                                            : CentredSides::BiasCorrected(S.X.View(), S.Y.View());
            EXPECT_EQ(Ours.PValues, TestCentredSides(Stored, 99, 4, {}, DefaultPool()).PValues) << N;
            if (Kind == SortedSides::Statistic::Distance) {
                EXPECT_EQ(Ours.AtLeastObserved.front(), 99) << N;
            }
        }
}

// Beyond the size where the pairs are summed one by one, the Fenwick pass
// filters the orders: the same counts as the stored matrices there too.
TEST(SortedPermutations, SameCountsThroughTheFenwickPassOfLargerSamples) {
    const int N = DirectCrossSum::MostObservations + 37;
    for (const auto& Case : Cases) {
        const Pair S = Drawn(N, Case.Strength, Case.Grid, 17);
        const SortedSides Sorted(S.X.View(), S.Y.View(), SortedSides::Statistic::Distance);
        const PermutationTest Ours = TestSortedSides(Sorted, 99, 3, {}, DefaultPool());
        const PermutationTest Matrix =
            TestCentredSides(CentredSides::Distance(S.X.View(), S.Y.View()), 99, 3, {}, DefaultPool());
        EXPECT_EQ(Ours.PValues, Matrix.PValues) << Case.Name;
    }
}

// Both double passes lie within their bounds of the wide sums for random
// orders (and the identity), on samples with and without ties, and the
// builds of the pairwise pass agree to the bit.
TEST(SortedPermutations, DoublePassesLieWithinTheirBoundsOfTheWideSums) {
    for (const auto& Case : Cases)
        for (const int N : {4, 37, 150}) {
            const Pair S = Drawn(N, Case.Strength, Case.Grid, 23);
            const large::SortedVariable X(S.X.View(), 1), Y(S.Y.View(), 1);
            const DirectCrossSum Direct(X, Y);
            const CompactCrossSum Fenwick(X, Y);
            std::vector<double> Permuted;
            std::vector<CompactCrossSum::Node> Tree;
            for (int K = 0; K <= 20; ++K) {
                RowOrder Rows = IdentityOrder(N);
                if (K > 0) DrawPermutation(9, K, N, Rows);
                std::vector<std::uint32_t> NewIndex(static_cast<std::size_t>(N));
                for (int I = 1; I <= N; ++I)
                    NewIndex[static_cast<std::size_t>(Rows[I] - 1)] = static_cast<std::uint32_t>(I - 1);
                const Real Wide = large::Value(large::CrossDistanceSum(X, Y.Renamed(NewIndex), [](double) {}));
                const std::string Name = std::string(Case.Name) + ", n = " + std::to_string(N);
                EXPECT_LE(std::fabs(Direct.Of(Rows, Permuted) - Wide), Direct.Bound()) << Name;
                EXPECT_LE(std::fabs(Fenwick.Of(Rows, Tree) - Wide), Fenwick.Bound()) << Name;
            }
        }
    if (!__builtin_cpu_supports("avx2")) GTEST_SKIP() << "no AVX2 on this processor";
    for (const int Count : {1, 15, 16, 17, 100}) {
        std::mt19937_64 Draw(static_cast<unsigned>(Count));
        std::uniform_real_distribution<double> Value(-2, 2);
        std::vector<DirectCrossBlock> Blocks;
        std::vector<double> Distances;
        for (int B = 0; B < Count; ++B) {
            Blocks.push_back({static_cast<int>(Draw() % 40), static_cast<int>(Draw() % 3) * DirectCrossLanes});
            for (int Lane = 0; Lane < DirectCrossLanes; ++Lane) Distances.push_back(std::fabs(Value(Draw)));
        }
        std::vector<double> Ys(64);
        for (double& V : Ys) V = Value(Draw);
        EXPECT_EQ(direct_cross_detail::PairsOnAvx2(Distances.data(), Blocks.data(), Count, Ys.data()),
                  direct_cross_detail::PairsOnBaseline(Distances.data(), Blocks.data(), Count, Ys.data()))
            << Count << " blocks";
    }
}

TEST(SortedPermutations, TakesOneCoordinateASide) {
    SampleMatrix X(10, 2), Y(10, 1);
    EXPECT_THROW(SortedSides(X.View(), Y.View(), SortedSides::Statistic::Distance), std::invalid_argument);
    SampleMatrix Small(3, 1);
    EXPECT_THROW(SortedSides(Small.View(), Small.View(), SortedSides::Statistic::BiasCorrected),
                 std::invalid_argument);
}

}  // namespace
}  // namespace parvelin
