#include <benchmark/benchmark.h>

#include "core/uVecMat.h"
#include "fast/FastSimCorr.h"
#include "generation/uFunctGeneration.h"
#include "stats/uSimCorrMath.h"

namespace parvelin {
namespace {

DataMatrix X, Y;
DataMatrix XRe, XIm, YRe, YIm;

using SimCorrFunction = Real (*)(int, int, int, Real, Real, Real, const DataMatrix&, const DataMatrix&, Real&, Real&,
                                 Real&);
using SimCohFunction = void (*)(int, int, int, Real, Real, Real, const DataMatrix&, const DataMatrix&,
                                const DataMatrix&, const DataMatrix&, Real&, Real&, Real&, Real&);

// The "2 Lines X-shape" sample with N observations (range(0)) and exponent
// range(1). The scales change on every call, as in a fit, so that no kept
// kernel serves the next call.
void BM_SimCorrXShape(benchmark::State& State, SimCorrFunction Statistic) {
    const int N = static_cast<int>(State.range(0));
    const Real Alpha = static_cast<Real>(State.range(1));
    XShape(N, X, Y);
    Real XY, XX, YY;
    Real Scale = 1;
    for (auto _ : State) {
        Scale = Scale * 1.0625L;
        benchmark::DoNotOptimize(Statistic(N, 1, 1, Alpha, Scale, Scale, X, Y, XY, XX, YY));
    }
}
BENCHMARK_CAPTURE(BM_SimCorrXShape, reference, &SimCorr)
    ->Args({1000, 2})->Args({1000, 1})->Args({2000, 2})->Args({2000, 1})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SimCorrXShape, fast, &fast::SimCorr)
    ->Args({1000, 2})->Args({1000, 1})->Args({2000, 2})->Args({2000, 1})->Unit(benchmark::kMillisecond);

// The "Cmplx log" sample: a 30×30 grid mapped by w = (0.5 − i)·log z.
void BM_SimCohCmplxLog(benchmark::State& State, SimCohFunction Statistic) {
    CmplxLog(900, 0.5L, -1, XRe, XIm, YRe, YIm);
    Real TotCoh, ReCoh, ImCoh, TotCovar;
    Real Scale = 1;
    for (auto _ : State) {
        Scale = Scale * 1.0625L;
        Statistic(900, 1, 1, 2, Scale, Scale, XRe, XIm, YRe, YIm, TotCoh, ReCoh, ImCoh, TotCovar);
        benchmark::DoNotOptimize(TotCoh);
    }
}
BENCHMARK_CAPTURE(BM_SimCohCmplxLog, reference, &SimCoh)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SimCohCmplxLog, fast, &fast::SimCoh)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace parvelin
