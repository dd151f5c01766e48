/*
 * Checks a direct search for a minimum by handing it objectives that count, record, nest or throw.
 * The search overwrites the start point and the steps, so a test fills them, runs the search, then
 * reads the end point and final steps from the same vectors and the value from F0. Coordinates are
 * counted from 1. Evaluation counts and visiting order are pinned too, so a change that still
 * finds the minimum can fail here.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "search/uHookeJeeves.h"

namespace parvelin {
namespace {

// The minimum is 0 at (0.3, -1.2). At the origin the value is 0.09 + 1.44 = 1.53, which the case
// without coordinates expects.
Real Bowl(VVector& V) {
    const Real A = V[1] - 0.3L;
    const Real B = V[2] + 1.2L;
    return A * A + B * B;
}

// No move improves on 7, so a tie must count as a failure: 1 base evaluation plus 4 explorations
// of 4 points gives the 17 expected.
Real Flat(VVector&) { return 7; }

struct SearchCase {
    const char* Name;
    int NK;
    std::pair<Real, Real> Start;
    std::pair<Real, Real> Steps;
    Real (*Objective)(VVector&);
    std::pair<Real, Real> End;
    Real Value;
    // Steps halve until they are below 0.1: 1, 0.5, 0.25, 0.125, 0.0625. A step equal to 0.1 is
    // still explored and ends at 0.05.
    std::pair<Real, Real> EndSteps;
    int Evaluations;
};

TEST(HookeJeeves, EndPointsValuesStepsAndEvaluationCounts) {
    const SearchCase Cases[] = {
        {"quadratic bowl walk-through", 2, {0, 0}, {1, 1}, Bowl, {0.25L, -1.25L}, 0.005L, {0.0625L, 0.0625L}, 31},
        {"first exploration fails at the threshold", 2, {0.3L, -1.2L}, {0.1L, 0.1L}, Bowl, {0.3L, -1.2L}, 0, {0.05L, 0.05L}, 5},
        {"no coordinates", 0, {0, 0}, {1, 1}, Bowl, {0, 0}, 1.53L, {1, 1}, 1},
        {"negative steps end at the first failure", 2, {0.3L, -1.2L}, {-1, -1}, Bowl, {0.3L, -1.2L}, 0, {-0.5L, -0.5L}, 5},
        {"constant objective halves four times", 2, {0, 0}, {1, 1}, Flat, {0, 0}, 7, {0.0625L, 0.0625L}, 17},
    };
    for (const SearchCase& C : Cases) {
        VVector X0{};
        VVector Delta{};
        X0[1] = C.Start.first;
        X0[2] = C.Start.second;
        Delta[1] = C.Steps.first;
        Delta[2] = C.Steps.second;
        int Evaluations = 0;
        const TFunc Counting = [&](VVector& V) {
            ++Evaluations;
            return C.Objective(V);
        };
        // No case expects -1, so a search that leaves F0 unwritten fails.
        Real F0 = -1;
        const Real EPS = 0.1L;
        HookeJeeves(C.NK, X0, Delta, Counting, F0, EPS);
        EXPECT_NEAR(X0[1], C.End.first, 1e-18L) << C.Name;
        EXPECT_NEAR(X0[2], C.End.second, 1e-18L) << C.Name;
        EXPECT_NEAR(F0, C.Value, 1e-17L) << C.Name;
        EXPECT_EQ(Delta[1], C.EndSteps.first) << C.Name;
        EXPECT_EQ(Delta[2], C.EndSteps.second) << C.Name;
        EXPECT_EQ(Evaluations, C.Evaluations) << C.Name;
    }
}

TEST(HookeJeeves, VisitsThePointsOfTheWalkThroughInOrder) {
    std::vector<std::pair<Real, Real>> Visited;
    const TFunc Recording = [&](VVector& V) {
        Visited.emplace_back(V[1], V[2]);
        return Bowl(V);
    };
    VVector X0{};
    VVector Delta{};
    Delta[1] = Delta[2] = 1;
    Real F0;
    HookeJeeves(2, X0, Delta, Recording, F0, 0.1L);
    // The first iteration: base, +x, −x, +y, −y (accepted), then the pattern point.
    const std::vector<std::pair<Real, Real>> FirstIteration = {{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}, {0, -2}};
    // Ends the test before the loop could index past a shorter record.
    ASSERT_GE(Visited.size(), FirstIteration.size());
    for (size_t I = 0; I < FirstIteration.size(); ++I) {
        EXPECT_EQ(Visited[I].first, FirstIteration[I].first) << I;
        EXPECT_EQ(Visited[I].second, FirstIteration[I].second) << I;
    }
}

// The objective sees coordinates beyond NK as the caller set them, and the
// best point returns them unchanged, even when a pattern move is accepted.
// Each evaluation runs a one-coordinate search of its own: an inner search
// must not disturb the points of the outer one.
TEST(HookeJeeves, CoordinatesBeyondNKAndNestedSearchesAreLeftAlone) {
    VVector X0{};
    VVector Delta{};
    Delta[1] = Delta[2] = 1;
    X0[3] = 42;
    X0[10] = -7;
    int Inner = 0;
    const TFunc Nested = [&](VVector& V) {
        EXPECT_EQ(V[3], 42);
        EXPECT_EQ(V[10], -7);
        // The inner search starts from the same point and step at each evaluation, so G is a
        // constant that shifts Bowl without moving its minimum.
        VVector Y0{};
        VVector Step{};
        Step[1] = 0.5L;
        Real G;
        const TFunc Parabola = [&](VVector& W) {
            ++Inner;
            return (W[1] - 1) * (W[1] - 1);
        };
        HookeJeeves(1, Y0, Step, Parabola, G, 0.1L);
        return Bowl(V) + G;
    };
    Real F0;
    HookeJeeves(2, X0, Delta, Nested, F0, 0.1L);
    EXPECT_NEAR(X0[1], 0.25L, 1e-18L);
    EXPECT_NEAR(X0[2], -1.25L, 1e-18L);
    EXPECT_EQ(X0[3], 42);
    EXPECT_EQ(X0[10], -7);
    EXPECT_GT(Inner, 0);
}

TEST(HookeJeeves, ObjectiveErrorsReachTheCaller) {
    VVector X0{};
    VVector Delta{};
    Delta[1] = 1;
    Real F0;
    const TFunc Failing = [](VVector& V) -> Real {
        // The base point at 0 returns 1 and the step to +1 throws, so the error leaves from the
        // middle of an exploration.
        if (V[1] > 0) throw std::runtime_error("Division by zero");
        return 1;
    };
    EXPECT_THROW(HookeJeeves(1, X0, Delta, Failing, F0, 0.1L), std::runtime_error);
}

}  // namespace
}  // namespace parvelin
