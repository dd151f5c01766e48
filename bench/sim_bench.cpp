#include <benchmark/benchmark.h>

#include <memory>

#include "core/SampleView.h"
#include "core/uVecMat.h"
#include "engine/Engine.h"
#include "generation/uFunctGeneration.h"

namespace parvelin {
namespace {

// Each benchmark keeps one engine across all its runs and arguments, as a
// program keeps its engine: its kept kernels and results serve the later
// runs just as they would serve a later call.
using SharedEngine = std::shared_ptr<Engine>;

struct Samples {
    DataMatrix X, Y, XRe, XIm, YRe, YIm;
};

// The "2 Lines X-shape" sample with N observations (range(0)) and exponent
// range(1). The scales change on every call, as in a fit, so that no kept
// kernel serves the next call.
void BM_SimCorrXShape(benchmark::State& State, const SharedEngine& E) {
    const int N = static_cast<int>(State.range(0));
    const Real Alpha = static_cast<Real>(State.range(1));
    const auto S = std::make_unique<Samples>();
    XShape(N, S->X, S->Y);
    const SampleView X = ViewOf(N, 1, S->X), Y = ViewOf(N, 1, S->Y);
    Real Scale = 1;
    for (auto _ : State) {
        Scale = Scale * 1.0625L;
        benchmark::DoNotOptimize(E->SimCorr(X, Y, Alpha, Scale, Scale).R);
    }
}
BENCHMARK_CAPTURE(BM_SimCorrXShape, reference, std::make_shared<Engine>(StatisticsPath::Reference))
    ->Args({1000, 2})->Args({1000, 1})->Args({2000, 2})->Args({2000, 1})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SimCorrXShape, fast, std::make_shared<Engine>(StatisticsPath::Fast))
    ->Args({1000, 2})->Args({1000, 1})->Args({2000, 2})->Args({2000, 1})->Unit(benchmark::kMillisecond);

// The "Cmplx log" sample: a 30×30 grid mapped by w = (0.5 − i)·log z.
void BM_SimCohCmplxLog(benchmark::State& State, const SharedEngine& E) {
    const auto S = std::make_unique<Samples>();
    CmplxLog(900, 0.5L, -1, S->XRe, S->XIm, S->YRe, S->YIm);
    const ComplexView X = ViewOf(900, 1, S->XRe, S->XIm), Y = ViewOf(900, 1, S->YRe, S->YIm);
    Real Scale = 1;
    for (auto _ : State) {
        Scale = Scale * 1.0625L;
        benchmark::DoNotOptimize(E->SimCoh(X, Y, 2, Scale, Scale).Tot);
    }
}
BENCHMARK_CAPTURE(BM_SimCohCmplxLog, reference, std::make_shared<Engine>(StatisticsPath::Reference))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SimCohCmplxLog, fast, std::make_shared<Engine>(StatisticsPath::Fast))
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace parvelin
