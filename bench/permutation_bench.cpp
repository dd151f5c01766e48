#include <benchmark/benchmark.h>

#include <random>

#include "core/SampleView.h"
#include "permutation/CentredPermutations.h"

namespace parvelin {
namespace {

constexpr int Rows = 2000;

// X normal, Y = X/2 + noise: dependence a test at this N finds at once.
struct Sample {
    SampleMatrix X{Rows, 1}, Y{Rows, 1};
    Sample() {
        std::mt19937_64 Draw(2026);
        std::normal_distribution<double> Normal;
        for (int I = 1; I <= Rows; ++I) {
            X(I, 1) = Normal(Draw);
            Y(I, 1) = X(I, 1) / 2 + Normal(Draw);
        }
    }
};

// One permuted statistic: the inner loop of every test.
void BM_OnePermutation(benchmark::State& State) {
    const Sample S;
    const CentredSides Sides = CentredSides::Distance(S.X.View(), S.Y.View());
    RowOrder Order;
    DrawPermutation(1, 1, Rows, Order);
    for (auto _ : State) benchmark::DoNotOptimize(Sides.Statistics(Order));
}
BENCHMARK(BM_OnePermutation)->Unit(benchmark::kMillisecond);

// The whole test with 999 permutations on the default pool (a thread per
// core), the centring included.
void BM_DistCorr999(benchmark::State& State) {
    const Sample S;
    for (auto _ : State)
        benchmark::DoNotOptimize(
            TestCentredSides(CentredSides::Distance(S.X.View(), S.Y.View()), 999, 1, {}, DefaultPool()).PValues);
}
BENCHMARK(BM_DistCorr999)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

void BM_SimCorr999(benchmark::State& State) {
    const Sample S;
    for (auto _ : State)
        benchmark::DoNotOptimize(
            TestCentredSides(CentredSides::Similarity(S.X.View(), S.Y.View(), 2, 1, 1), 999, 1, {}, DefaultPool()).PValues);
}
BENCHMARK(BM_SimCorr999)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace
}  // namespace parvelin
