#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/Cancelled.h"
#include "engine/Engine.h"
#include "permutation/CentredPermutations.h"
#include "tests/support/DrawnSamples.h"
#include "tests/support/SameBits.h"

namespace parvelin {
namespace {

constexpr Real Alpha = 1.5L, SX = 0.7L, SY = 1.3L;

// A sample of N rows, its Y in the order Rows (the identity: as drawn).
struct Sample {
    DrawnSamples Drawn;
    SampleMatrix YRe, YIm;

    Sample(int N, unsigned Seed, const RowOrder& Rows) : Drawn(N, SampleKind::Uniform, Seed) {
        YRe = Reordered(Drawn.YRe, Rows);
        YIm = Reordered(Drawn.YIm, Rows);
    }
    Sample(int N, unsigned Seed) : Sample(N, Seed, IdentityOrder(N)) {}

    static SampleMatrix Reordered(const SampleMatrix& M, const RowOrder& Rows) {
        SampleMatrix Out(M.N(), M.P());
        for (int I = 1; I <= M.N(); ++I)
            for (int K = 1; K <= M.P(); ++K) Out(I, K) = M(Rows[I], K);
        return Out;
    }

    SampleView X() const { return Drawn.X(2); }
    SampleView Y() const { return YRe.ColumnView(1, 2); }
    ComplexView ComplexX() const { return Drawn.ComplexX(2); }
    ComplexView ComplexY() const { return {YRe.ColumnView(1, 2), YIm.ColumnView(1, 2)}; }
};

// Each measure: its centred sides and its displayed statistics.
struct Measure {
    const char* Name;
    std::function<CentredSides(const Sample&)> Sides;
    std::function<std::vector<Real>(Engine&, const Sample&)> Displayed;
};

std::vector<Real> Parts(const CoherenceResult& C) { return {C.Tot, C.Re, C.Im}; }

const std::vector<Measure>& Measures() {
    static const std::vector<Measure> Table = {
        {"distCorr", [](const Sample& S) { return CentredSides::Distance(S.X(), S.Y()); },
         [](Engine& E, const Sample& S) { return std::vector<Real>{E.DistCorr(S.X(), S.Y()).R}; }},
        {"simCorr", [](const Sample& S) { return CentredSides::Similarity(S.X(), S.Y(), Alpha, SX, SY); },
         [](Engine& E, const Sample& S) { return std::vector<Real>{E.SimCorr(S.X(), S.Y(), Alpha, SX, SY).R}; }},
        {"distCoh", [](const Sample& S) { return CentredSides::Distance(S.ComplexX(), S.ComplexY()); },
         [](Engine& E, const Sample& S) { return Parts(E.DistCoh(S.ComplexX(), S.ComplexY())); }},
        {"simCoh",
         [](const Sample& S) { return CentredSides::Similarity(S.ComplexX(), S.ComplexY(), Alpha, SX, SY); },
         [](Engine& E, const Sample& S) { return Parts(E.SimCoh(S.ComplexX(), S.ComplexY(), Alpha, SX, SY)); }},
    };
    return Table;
}

// The observed statistics the permuted ones are counted against are the
// permutation routine's own at the identity, to the bit, on every thread
// count; they agree with the displayed statistics to rounding.
TEST(PermutationTest, ObservedIsTheRoutineAtTheIdentity) {
    const Sample S(40, 3);
    Engine E(StatisticsPath::Reference);
    for (const Measure& M : Measures()) {
        SCOPED_TRACE(M.Name);
        const CentredSides Sides = M.Sides(S);
        const std::vector<Real> Identity = Sides.Statistics(IdentityOrder(40));
        const std::vector<Real> Displayed = M.Displayed(E, S);
        for (int Count : {1, 2}) {
            WorkerPool Pool(Count);
            const PermutationTest Test = TestCentredSides(Sides, 5, 11, {}, Pool);
            ASSERT_EQ(Test.Observed.size(), Identity.size());
            for (std::size_t K = 0; K < Identity.size(); ++K) EXPECT_SAME_BITS(Test.Observed[K], Identity[K]);
        }
        for (std::size_t K = 0; K < Identity.size(); ++K)
            EXPECT_NEAR(Identity[K], Displayed[K], 1e-15L * std::fabs(Displayed[K]) + 1e-18L);
    }
}

// Reordering Y's rows in the data and reordering the centred matrix give the
// same statistic: here Y reversed.
TEST(PermutationTest, ReorderedSampleMatchesReorderedMatrices) {
    const int N = 33;
    RowOrder Reversed;
    Reversed.Resize(N);
    for (int I = 1; I <= N; ++I) Reversed[I] = N + 1 - I;
    const Sample Plain(N, 5), Turned(N, 5, Reversed);
    for (const Measure& M : Measures()) {
        SCOPED_TRACE(M.Name);
        const std::vector<Real> ByMatrix = M.Sides(Plain).Statistics(Reversed);
        const std::vector<Real> BySample = M.Sides(Turned).Statistics(IdentityOrder(N));
        ASSERT_EQ(ByMatrix.size(), BySample.size());
        for (std::size_t K = 0; K < ByMatrix.size(); ++K)
            EXPECT_NEAR(ByMatrix[K], BySample[K], 1e-15L * std::fabs(BySample[K]) + 1e-18L);
        EXPECT_NE(ByMatrix[0], M.Sides(Plain).Statistics(IdentityOrder(N))[0]);
    }
}

// Y a function of X: no permutation reaches the observed value, so p is the
// smallest possible, 1 / (K + 1).
TEST(PermutationTest, PerfectDependenceGivesTheSmallestP) {
    const DrawnSamples D(50, SampleKind::Uniform, 9);
    SampleMatrix Y(50, 1);
    for (int I = 1; I <= 50; ++I) Y(I, 1) = 2 * D.XRe(I, 1) + 1;
    const SampleView X = D.X(1);
    WorkerPool Pool(2);
    for (const CentredSides& Sides :
         {CentredSides::Distance(X, Y.View()), CentredSides::Similarity(X, Y.View(), 2, 1, 4)}) {
        const PermutationTest Test = TestCentredSides(Sides, 199, 1, {}, Pool);
        EXPECT_EQ(Test.PValues, std::vector<Real>{1.0L / 200});
    }
    const PermutationTest Complex =
        TestCentredSides(CentredSides::Distance(D.ComplexX(1), D.ComplexX(1)), 99, 1, {}, Pool);
    EXPECT_EQ(Complex.PValues[0], 1.0L / 100);
}

// Under independence the p-values of twenty null samples spread over (0, 1]
// as a uniform law allows: their largest distance from the uniform law stays
// below the 1% critical value of Kolmogorov's test (0.356 for 20), for every
// measure. Seeds are fixed, so the check is deterministic.
TEST(PermutationTest, NullPValuesAreSpreadUniformly) {
    WorkerPool Pool(2);
    for (const Measure& M : Measures()) {
        SCOPED_TRACE(M.Name);
        std::vector<Real> P;
        for (unsigned Seed = 100; Seed < 120; ++Seed)
            P.push_back(TestCentredSides(M.Sides(Sample(25, Seed)), 99, Seed, {}, Pool).PValues[0]);
        std::sort(P.begin(), P.end());
        Real Distance = 0;
        for (std::size_t K = 0; K < P.size(); ++K) {
            const Real Below = static_cast<Real>(K) / P.size(), Above = static_cast<Real>(K + 1) / P.size();
            Distance = std::max({Distance, std::fabs(P[K] - Below), std::fabs(P[K] - Above)});
        }
        EXPECT_LT(Distance, 0.356L);
    }
}

// The threads take batches of orders; an order's values in a batch are its
// values alone, and the p-values do not depend on the threads (three on two
// cores interleave their batches).
TEST(PermutationTest, SameSeedSamePValuesOnOneAndThreeThreads) {
    WorkerPool OneThread(1), ThreeThreads(3);
    for (const Measure& M : Measures()) {
        SCOPED_TRACE(M.Name);
        const CentredSides Sides = M.Sides(Sample(30, 21));
        std::vector<RowOrder> Orders(3);
        for (int K = 0; K < 3; ++K) DrawPermutation(4, K + 1, 30, Orders[K]);
        const std::vector<std::vector<Real>> Batch = Sides.Statistics(Orders);
        for (int K = 0; K < 3; ++K) {
            const std::vector<Real> Alone = Sides.Statistics(Orders[K]);
            for (std::size_t V = 0; V < Alone.size(); ++V) EXPECT_SAME_BITS(Batch[K][V], Alone[V]);
        }
        const PermutationTest One = TestCentredSides(Sides, 301, 77, {}, OneThread);
        const PermutationTest Three = TestCentredSides(Sides, 301, 77, {}, ThreeThreads);
        EXPECT_EQ(One.PValues, Three.PValues);
        EXPECT_EQ(One.Seed, 77u);
        EXPECT_EQ(One.Permutations, 301);
    }
}

// Every order is a permutation of the rows; the orders of one seed differ
// from permutation to permutation and from the orders of another seed.
TEST(PermutationTest, OrdersArePermutationsOfTheirOwnStreams) {
    const int N = 20;
    std::vector<std::vector<int>> Seen;
    for (std::uint64_t Seed : {1u, 2u})
        for (std::int64_t Index = 1; Index <= 4; ++Index) {
            RowOrder Rows;
            DrawPermutation(Seed, Index, N, Rows);
            std::vector<int> Order(Rows.Data() + 1, Rows.Data() + N + 1);
            std::vector<int> Sorted = Order;
            std::sort(Sorted.begin(), Sorted.end());
            for (int I = 1; I <= N; ++I) ASSERT_EQ(Sorted[I - 1], I);
            EXPECT_EQ(std::count(Seen.begin(), Seen.end(), Order), 0);
            Seen.push_back(Order);
        }
}

// The shuffles that take remainders by reciprocals draw DrawPermutation's
// orders, small and large; and those orders are the ones every p-value of
// earlier versions was counted over.
TEST(PermutationTest, ShufflesByReciprocalsDrawTheSameOrders) {
    for (const int N : {1, 2, 3, 17, 100, 1000, 65537})
        for (const std::uint64_t Seed : {0ull, 7ull, 0xFFFFFFFFFFFFFFFFull}) {
            const RowShuffles Shuffles(N);
            RowOrder Plain, Fast;
            for (std::int64_t Index = 1; Index <= (N > 1000 ? 3 : 200); ++Index) {
                DrawPermutation(Seed, Index, N, Plain);
                Shuffles.Draw(Seed, Index, Fast);
                ASSERT_TRUE(std::equal(Plain.Data() + 1, Plain.Data() + N + 1, Fast.Data() + 1))
                    << "N = " << N << ", seed " << Seed << ", permutation " << Index;
            }
        }
    RowOrder Rows;
    DrawPermutation(1, 1, 10, Rows);
    EXPECT_EQ(std::vector<int>(Rows.Data() + 1, Rows.Data() + 11), (std::vector<int>{2, 3, 5, 4, 6, 7, 1, 9, 8, 10}));
}

// Each position takes each row equally often: over 6000 draws of 3 rows,
// every one of the six orders comes up within a few standard deviations
// (about 29) of 1000 times.
TEST(PermutationTest, ShuffleIsUnbiased) {
    std::vector<int> Counts(6, 0);
    RowOrder Rows;
    for (std::int64_t Index = 1; Index <= 6000; ++Index) {
        DrawPermutation(5, Index, 3, Rows);
        ++Counts[(Rows[1] - 1) * 2 + (Rows[2] > Rows[3] ? 1 : 0)];
    }
    for (int Count : Counts) EXPECT_NEAR(Count, 1000, 120);
}

TEST(PermutationTest, ProgressRunsToTheEndAndCancelStops) {
    const CentredSides Sides = Measures()[0].Sides(Sample(20, 1));
    WorkerPool OneThread(1);
    PermutationControls Controls;
    std::vector<std::int64_t> Done;
    Controls.Progress = [&](const PermutationProgress& Now) {
        EXPECT_EQ(Now.Total, 10);
        Done.push_back(Now.Done);
    };
    TestCentredSides(Sides, 10, 1, Controls, OneThread);
    ASSERT_FALSE(Done.empty());
    EXPECT_TRUE(std::is_sorted(Done.begin(), Done.end()));
    EXPECT_EQ(Done.back(), 10);

    std::atomic<bool> Stop{false};
    for (int Count : {1, 2}) {
        WorkerPool Pool(Count);
        PermutationControls Cancelling;
        Cancelling.Cancel = &Stop;
        Cancelling.Progress = [&](const PermutationProgress& Now) {
            if (Now.Done >= 3) Stop = true;
        };
        Stop = false;
        EXPECT_THROW(TestCentredSides(Sides, 100000, 1, Cancelling, Pool), Cancelled);
    }
}

}  // namespace
}  // namespace parvelin
