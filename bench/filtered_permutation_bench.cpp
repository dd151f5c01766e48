/*
 * Times two ways of running one permutation test on the same sample: over the centred matrices
 * alone, and through a filter built on top of them. Both benchmarks draw from a fixed seed outside
 * the timed loop and build the centred sides inside it, so each figure covers a whole test.
 */
#include <benchmark/benchmark.h>

#include <random>

#include "core/SampleView.h"
#include "core/WorkerPool.h"
#include "permutation/CentredPermutations.h"
#include "permutation/FilteredSides.h"

namespace parvelin {
namespace {

constexpr int Rows = 2000;

// Three coordinates a side, Y's first depending on X's first.
struct ThreeCoordinates {
    SampleMatrix X{Rows, 3}, Y{Rows, 3};
    ThreeCoordinates() {
        std::mt19937_64 Draw(2026);
        std::normal_distribution<double> Normal;
        for (int I = 1; I <= Rows; ++I)
            for (int K = 1; K <= 3; ++K) {
                X(I, K) = Normal(Draw);
                // The link is weak: an X of 2 shifts Y's first coordinate by only 0.2 against
                // noise of unit spread.
                Y(I, K) = Normal(Draw) + (K == 1 ? X(I, 1) / 10 : 0);
            }
    }
};

// The exact test and the filtered one, 999 permutations on both cores, the
// centring included.
void BM_ExactDistCorr3x3(benchmark::State& State) {
    const ThreeCoordinates S;
    for (auto _ : State)
        benchmark::DoNotOptimize(
            TestCentredSides(CentredSides::Distance(S.X.View(), S.Y.View()), 999, 1, {}, DefaultPool()).PValues);
}
BENCHMARK(BM_ExactDistCorr3x3)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

void BM_FilteredDistCorr3x3(benchmark::State& State) {
    const ThreeCoordinates S;
    for (auto _ : State) {
        const CentredSides Sides = CentredSides::Distance(S.X.View(), S.Y.View(), &DefaultPool());
        const FilteredSides Filtered(Sides, S.Y.View(), DefaultPool());
        benchmark::DoNotOptimize(TestFilteredSides(Filtered, 999, 1, {}, DefaultPool()).PValues);
        // Read after the test has run, and overwritten on each pass; with a single iteration it is
        // that one test's count.
        State.counters["recomputed"] = static_cast<double>(Filtered.Recomputed());
    }
}
BENCHMARK(BM_FilteredDistCorr3x3)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace
}  // namespace parvelin
