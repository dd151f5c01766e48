// The statistics of small samples, as a Python loop over columns or
// resamples computes them: N uniform points (range(0)), on an engine whose
// pool has range(1) threads. The similarity's scales change on every call,
// so that no kept kernel serves the next one.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/SampleView.h"
#include "core/WorkerPool.h"
#include "core/uVecMat.h"
#include "engine/Engine.h"
#include "generation/uFunctGeneration.h"

namespace parvelin {
namespace {

struct SmallRun {
    WorkerPool Pool;
    Engine E;
    DataMatrix X, Y;

    SmallRun(int N, int Threads) : Pool(Threads), E(StatisticsPath::Fast, Pool) {
        E.Generator().FixSeeds(38);
        RandBox(E.Generator(), N, X, Y);
    }
};

void BM_DistCorrSmall(benchmark::State& State) {
    const int N = static_cast<int>(State.range(0));
    const auto R = std::make_unique<SmallRun>(N, static_cast<int>(State.range(1)));
    const SampleView X = ViewOf(N, 1, R->X), Y = ViewOf(N, 1, R->Y);
    for (auto _ : State) benchmark::DoNotOptimize(R->E.DistCorr(X, Y).R);
}
BENCHMARK(BM_DistCorrSmall)
    ->ArgsProduct({{10, 100, 300, 1000, 2000}, {1, 2}})
    ->Unit(benchmark::kMicrosecond);

void BM_SimCorrSmall(benchmark::State& State) {
    const int N = static_cast<int>(State.range(0));
    const auto R = std::make_unique<SmallRun>(N, static_cast<int>(State.range(1)));
    const SampleView X = ViewOf(N, 1, R->X), Y = ViewOf(N, 1, R->Y);
    Real Scale = 1;
    for (auto _ : State) {
        Scale = Scale * 1.0625L;
        benchmark::DoNotOptimize(R->E.SimCorr(X, Y, 2, Scale, Scale).R);
    }
}
BENCHMARK(BM_SimCorrSmall)
    ->ArgsProduct({{10, 100, 300, 1000, 2000}, {1, 2}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace parvelin
