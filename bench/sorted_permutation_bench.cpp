#include <benchmark/benchmark.h>

#include <random>

#include "core/SampleView.h"
#include "core/WorkerPool.h"
#include "permutation/SortedSides.h"

namespace parvelin {
namespace {

// X normal, Y = X/2 + noise, of Rows rows.
struct OneCoordinateSample {
    SampleMatrix X, Y;
    explicit OneCoordinateSample(int Rows) : X(Rows, 1), Y(Rows, 1) {
        std::mt19937_64 Draw(2026);
        std::normal_distribution<double> Normal;
        for (int I = 1; I <= Rows; ++I) {
            X(I, 1) = Normal(Draw);
            Y(I, 1) = X(I, 1) / 2 + Normal(Draw);
        }
    }
};

// One permuted statistic of the sorted path: pair by pair at n = 100, by
// the Fenwick pass beyond.
void BM_SortedOnePermutation(benchmark::State& State) {
    const OneCoordinateSample S(static_cast<int>(State.range(0)));
    const SortedSides Sides(S.X.View(), S.Y.View(), SortedSides::Statistic::Distance);
    RowOrder Order;
    DrawPermutation(1, 1, S.X.N(), Order);
    SortedSides::Scratch Own;
    for (auto _ : State) benchmark::DoNotOptimize(Sides.Of(Order, Own));
}
BENCHMARK(BM_SortedOnePermutation)->Arg(100)->Arg(2000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The whole test, sorting included, with Permutations on both cores.
void BM_SortedDistCorrTest(benchmark::State& State) {
    const OneCoordinateSample S(static_cast<int>(State.range(0)));
    for (auto _ : State) {
        const SortedSides Sides(S.X.View(), S.Y.View(), SortedSides::Statistic::Distance);
        benchmark::DoNotOptimize(TestSortedSides(Sides, State.range(1), 1, {}, DefaultPool()).PValues);
    }
}
BENCHMARK(BM_SortedDistCorrTest)
    ->Args({2000, 999})
    ->Args({100000, 999})
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace
}  // namespace parvelin
