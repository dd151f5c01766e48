// The filtered permutation test (compact sums, exact recomputation near the
// observed statistic) against the exact test on stored matrices, of the
// distance, the bias-corrected and the similarity measure: the same
// counts for the same seed, on samples where the filter decides almost every
// order and on samples whose many equal statistics it must hand back.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "core/SampleView.h"
#include "core/WorkerPool.h"
#include "permutation/CentredSides.h"
#include "permutation/CentredPermutations.h"
#include "permutation/FilteredSides.h"
#include "tests/support/DrawnSamples.h"

namespace parvelin {
namespace {

struct Case {
    const char* Name;
    int N;
    SampleKind Kind;
    // Y's first coordinate gets Strength·X's first added: dependence.
    Real Strength;
};

const Case Cases[] = {
    {"independent, uniform", 300, SampleKind::Uniform, 0},
    {"weakly dependent", 300, SampleKind::Uniform, 0.1L},
    {"dependent", 300, SampleKind::Uniform, 1},
    {"wide range", 200, SampleKind::Wide, 0},
    {"repeated values", 60, SampleKind::Repeated, 0.2L},
    // Beyond the compact copy's range: every order is exact.
    {"beyond double's range", 40, SampleKind::Extreme, 0},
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
            if (C.Kind == SampleKind::Extreme && std::string(Measure.Name) == "similarity") continue;
            DrawnSamples S(C.N, C.Kind, 21);
            for (int I = 1; I <= C.N; ++I) S.YRe(I, 1) = S.YRe(I, 1) + C.Strength * S.XRe(I, 1);
            const CentredSides Sides = Measure.Make(S.X(3), S.Y(3));
            const FilteredSides Filtered(Sides);
            for (const std::uint64_t Seed : {5u, 6u}) {
                const PermutationTest Ours = TestFilteredSides(Filtered, 399, Seed, {}, DefaultPool());
                const PermutationTest Exact = TestCentredSides(Sides, 399, Seed, {}, DefaultPool());
                EXPECT_EQ(Ours.PValues, Exact.PValues) << Measure.Name << ", " << C.Name;
                EXPECT_EQ(Ours.Observed, Exact.Observed) << Measure.Name << ", " << C.Name;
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
        const FilteredSides Filtered(Sides);
        EXPECT_EQ(TestFilteredSides(Filtered, 399, 3, {}, DefaultPool()).PValues,
                  TestCentredSides(Sides, 399, 3, {}, DefaultPool()).PValues)
            << Measure.Name;
        // Beyond the observed statistic itself, which the identity computes.
        EXPECT_GT(Filtered.Recomputed(), 1) << Measure.Name;
    }
}

TEST(FilteredPermutations, TakesCorrelationsOnly) {
    const DrawnSamples S(20, SampleKind::Uniform, 1);
    const CentredSides Complex = CentredSides::Distance(S.ComplexX(1), S.ComplexY(1));
    EXPECT_THROW(FilteredSides{Complex}, std::invalid_argument);
}

}  // namespace
}  // namespace parvelin
