// The filtered permutation test (cheap sums, exact recomputation near the
// observed statistic) against the exact test on stored matrices, of the
// distance, the bias-corrected and the similarity measure, through compact
// matrices and through distances computed from Y's coordinates: the same
// counts for the same seed, on samples where the filter decides almost every
// order and on samples whose many equal statistics it must hand back; the
// computed distances' sums within their bound of the exact ones, and the
// builds of their row shares alike to the bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/SampleView.h"
#include "core/WorkerPool.h"
#include "permutation/CentredPermutations.h"
#include "permutation/CentredSides.h"
#include "permutation/DistanceRowShares.h"
#include "permutation/DistanceSums.h"
#include "permutation/FilteredSides.h"
#include "permutation/FoldedSums.h"
#include "core/FloatErrors.h"
#include "stats/Centring.h"
#include "stats/SampleMatrices.h"
#include "tests/support/DrawnSamples.h"

namespace parvelin {
namespace {

enum class Reshape { None, HeavyTailed, FarFromTheOrigin };

struct Case {
    const char* Name;
    int N;
    SampleKind Kind;
    // Y's first coordinate gets Strength·X's first added: dependence.
    Real Strength;
    Reshape Shape = Reshape::None;
    int YCoordinates = 3;
};

const Case Cases[] = {
    {"independent, uniform", 300, SampleKind::Uniform, 0},
    {"weakly dependent", 300, SampleKind::Uniform, 0.1L},
    {"dependent", 300, SampleKind::Uniform, 1},
    {"wide range", 200, SampleKind::Wide, 0},
    {"repeated values", 60, SampleKind::Repeated, 0.2L},
    // Beyond double's range, and so the compact matrices': every order of
    // theirs is exact.
    {"beyond double's range", 40, SampleKind::Extreme, 0},
    {"heavy-tailed (Cauchy)", 300, SampleKind::Uniform, 0.1L, Reshape::HeavyTailed},
    // Coordinates of 10⁶ whose differences are below 1: the floats round
    // the differences, not the coordinates.
    {"far from the origin", 200, SampleKind::Uniform, 0.1L, Reshape::FarFromTheOrigin},
    {"one coordinate of Y", 200, SampleKind::Uniform, 0.1L, Reshape::None, 1},
    {"four rows", 4, SampleKind::Uniform, 0},
};

// A case's sample, X of three coordinates and Y of the case's.
struct CaseSample {
    DrawnSamples S;
    explicit CaseSample(const Case& C) : S(C.N, C.Kind, 21) {
        for (int I = 1; I <= C.N; ++I) {
            for (int K = 1; K <= 3; ++K)
                for (SampleMatrix* M : {&S.XRe, &S.YRe}) {
                    Real& V = (*M)(I, K);
                    if (C.Shape == Reshape::HeavyTailed) V = std::tan(V * 1.5707963L);
                    if (C.Shape == Reshape::FarFromTheOrigin && M == &S.YRe) V = 1e6L + V / 4;
                }
            S.YRe(I, 1) = S.YRe(I, 1) + C.Strength * S.XRe(I, 1);
        }
    }
    SampleView X() const { return S.X(3); }
};

using MakeSides = std::function<CentredSides(const SampleView&, const SampleView&)>;

const struct {
    const char* Name;
    MakeSides Make;
} Measures[] = {
    {"distance", [](const SampleView& X, const SampleView& Y) { return CentredSides::Distance(X, Y); }},
    {"bias-corrected", [](const SampleView& X, const SampleView& Y) { return CentredSides::BiasCorrected(X, Y); }},
    {"similarity",
     [](const SampleView& X, const SampleView& Y) { return CentredSides::Similarity(X, Y, 1.5L, 0.7L, 1.3L); }},
};

TEST(FilteredPermutations, SameCountsAsTheExactTestForTheSameSeed) {
    for (const auto& Measure : Measures)
        for (const Case& C : Cases) {
            const bool Similarity = std::string(Measure.Name) == "similarity";
            if (C.Kind == SampleKind::Extreme && Similarity) continue;
            const CaseSample Sample(C);
            const SampleView Y = Sample.S.Y(C.YCoordinates);
            const CentredSides Sides = Measure.Make(Sample.X(), Y);
            std::vector<const char*> Passes = {"compact matrices"};
            if (!Similarity) Passes.push_back("computed distances");
            for (const std::string Pass : Passes) {
                const FilteredSides Filtered =
                    Pass == "compact matrices" ? FilteredSides(Sides) : FilteredSides(Sides, Y, DefaultPool());
                for (const std::uint64_t Seed : {5u, 6u}) {
                    const PermutationTest Ours = TestFilteredSides(Filtered, 399, Seed, {}, DefaultPool());
                    const PermutationTest Exact = TestCentredSides(Sides, 399, Seed, {}, DefaultPool());
                    EXPECT_EQ(Ours.PValues, Exact.PValues) << Measure.Name << ", " << C.Name << ", " << Pass;
                    EXPECT_EQ(Ours.Observed, Exact.Observed) << Measure.Name << ", " << C.Name << ", " << Pass;
                }
                // Where the statistics spread, the filter decides almost every order.
                if (C.Kind == SampleKind::Uniform && C.N >= 200) {
                    EXPECT_LT(Filtered.Recomputed(), 10) << Measure.Name << ", " << C.Name << ", " << Pass;
                }
            }
        }
}

TEST(FilteredPermutations, ComputedDistancesLieWithinTheirBoundOfTheExactSums) {
    for (const auto& Measure : Measures) {
        if (std::string(Measure.Name) == "similarity") continue;
        for (const Case& C : Cases) {
            const CaseSample Sample(C);
            const SampleView Y = Sample.S.Y(C.YCoordinates);
            const CentredSides Sides = Measure.Make(Sample.X(), Y);
            const DistanceSums Pass(Sides, Y, DefaultPool());
            std::vector<RowOrder> Orders(9);
            for (std::size_t K = 0; K < Orders.size(); ++K)
                DrawPermutation(7, static_cast<std::int64_t>(K), C.N, Orders[K]);
            Orders[0] = IdentityOrder(C.N);
            const std::vector<Real> Exact = FoldedSums(Sides.FoldedX(), Sides.CentredY(), Orders);
            const std::vector<Real> Sums = Pass.Sums(Orders);
            for (std::size_t K = 0; K < Orders.size(); ++K)
                EXPECT_LE(std::fabs(Sums[K] - Exact[K]), Pass.Error())
                    << Measure.Name << ", " << C.Name << ", order " << K;
        }
    }
}

TEST(FilteredPermutations, ComputedDistancesOfAnotherSampleOnlyCostRecomputation) {
    // Y's matrix centres the distances of Y, the pass computes those of
    // another sample: the bound must cover the difference.
    const DrawnSamples S(150, SampleKind::Uniform, 4), Other(150, SampleKind::Uniform, 5);
    const CentredSides Sides = CentredSides::Distance(S.X(3), S.Y(3));
    const FilteredSides Filtered(Sides, Other.Y(2), DefaultPool());
    EXPECT_EQ(TestFilteredSides(Filtered, 199, 2, {}, DefaultPool()).PValues,
              TestCentredSides(Sides, 199, 2, {}, DefaultPool()).PValues);
}

TEST(FilteredPermutations, RowShareBuildsAgreeToTheBit) {
    using namespace distance_share_detail;
    std::mt19937_64 Draw(11);
    std::uniform_real_distribution<float> Uniform(-1, 1);
    const int Stride = 3 * DistanceShareWidth;
    for (int Count = 1; Count <= DistanceShareCoordinates; ++Count) {
        std::vector<float> Coordinates(static_cast<std::size_t>(Count * Stride));
        std::vector<double> F(static_cast<std::size_t>(Stride));
        for (float& V : Coordinates) V = Uniform(Draw);
        for (double& V : F) V = Uniform(Draw);
        for (const int Row : {0, 17, Stride - 1}) {
            const int First = Row / DistanceShareWidth * DistanceShareWidth;
            const double Baseline = RowShareOnBaseline(F.data(), Coordinates.data(), Count, Stride, Row, First);
            EXPECT_EQ(DistanceRowShare(F.data(), Coordinates.data(), Count, Stride, Row, First), Baseline);
            if (__builtin_cpu_supports("avx2")) {
                EXPECT_EQ(RowShareOnAvx2(F.data(), Coordinates.data(), Count, Stride, Row, First), Baseline) << Count;
            }
            if (__builtin_cpu_supports("avx512f")) {
                EXPECT_EQ(RowShareOnAvx512(F.data(), Coordinates.data(), Count, Stride, Row, First), Baseline) << Count;
            }
        }
    }
}

TEST(FilteredPermutations, HandsBackTheOrdersThatTieWithTheObservedStatistic) {
    // Two kinds of rows in X, three in Y: many of the 720 orders of six rows
    // give the identity's statistic, up to the rounding of their own order.
    SampleMatrix X(6, 3), Y(6, 3);
    for (int I = 1; I <= 6; ++I)
        for (int K = 1; K <= 3; ++K) {
            X(I, K) = I % 2 + K;
            Y(I, K) = (I % 3) * K;
        }
    for (const auto& Measure : Measures) {
        const CentredSides Sides = Measure.Make(X.View(), Y.View());
        const bool Similarity = std::string(Measure.Name) == "similarity";
        for (const bool Computed : {false, true}) {
            if (Computed && Similarity) continue;
            const FilteredSides Filtered =
                Computed ? FilteredSides(Sides, Y.View(), DefaultPool()) : FilteredSides(Sides);
            EXPECT_EQ(TestFilteredSides(Filtered, 399, 3, {}, DefaultPool()).PValues,
                      TestCentredSides(Sides, 399, 3, {}, DefaultPool()).PValues)
                << Measure.Name << (Computed ? ", computed distances" : "");
            // Beyond the observed statistic itself, which the identity computes.
            EXPECT_GT(Filtered.Recomputed(), 1) << Measure.Name;
        }
    }
}

// A real sample's centred similarity matrices take their exponentials in
// batches: they are the reference's matrices to the bit (ties, a wide range,
// beyond the batches' range, negative and extreme scales), and a sample
// whose kernel overflows fails as the reference does.
TEST(FilteredPermutations, SimilaritySidesAreTheReferenceMatrices) {
    const struct {
        SampleKind Kind;
        Real Alpha, Scale;
    } Sides[] = {{SampleKind::Uniform, 2, 1},      {SampleKind::Uniform, 1.5L, 0.7L},
                 {SampleKind::Repeated, 0.5L, 3},  {SampleKind::Wide, 2, 1e-3L},
                 {SampleKind::Wide, 1, 1e3L},      {SampleKind::Uniform, 2, -0.5L},
                 {SampleKind::Extreme, 2, 1e300L}, {SampleKind::Uniform, 2, 1e-4900L},
                 {SampleKind::Uniform, 2, -1e-4L}};
    for (const auto& Side : Sides)
        for (const int Coordinates : {1, 3}) {
            const DrawnSamples S(70, Side.Kind, 8);
            const SampleView X = S.X(Coordinates), Y = S.Y(Coordinates);
            std::ostringstream Name;
            Name << "kind " << static_cast<int>(Side.Kind) << ", alpha " << Side.Alpha << ", scale " << Side.Scale
                 << ", P = " << Coordinates;
            SquareMatrix<Real> Reference[2];
            std::string ReferenceError, OurError;
            try {
                for (int K = 0; K < 2; ++K) {
                    Reference[K].Resize(70);
                    FillSimilarities(Reference[K], K == 0 ? X : Y, Side.Alpha, Side.Scale);
                    UnbiasedDoubleCenter(Reference[K]);
                    RaiseFloatErrors();
                }
                Fold(Reference[0]);
            } catch (const FloatError& E) {
                ReferenceError = E.what();
            }
            try {
                const CentredSides Ours = CentredSides::Similarity(X, Y, Side.Alpha, Side.Scale, Side.Scale);
                for (int I = 1; I <= 70; ++I)
                    for (int J = 1; J <= 70; ++J) {
                        ASSERT_EQ(std::memcmp(&Ours.FoldedX()(I, J), &Reference[0](I, J), 10), 0) << Name.str();
                        ASSERT_EQ(std::memcmp(&Ours.CentredY()(I, J), &Reference[1](I, J), 10), 0) << Name.str();
                    }
            } catch (const FloatError& E) {
                OurError = E.what();
            }
            EXPECT_EQ(OurError, ReferenceError) << Name.str();
            if (Side.Scale < 0 && Side.Scale > -1e-3L) EXPECT_FALSE(OurError.empty()) << Name.str();
        }
}

TEST(FilteredPermutations, TakesCorrelationsOnly) {
    const DrawnSamples S(20, SampleKind::Uniform, 1);
    const CentredSides Complex = CentredSides::Distance(S.ComplexX(1), S.ComplexY(1));
    EXPECT_THROW(FilteredSides{Complex}, std::invalid_argument);
}

}  // namespace
}  // namespace parvelin
