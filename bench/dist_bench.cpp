#include <benchmark/benchmark.h>

#include "core/uVecMat.h"
#include "fast/FastDistCorr.h"
#include "generation/uFunctGeneration.h"
#include "stats/uDistCorrMath.h"

namespace parvelin {
namespace {

DataMatrix X, Y;
DataMatrix XRe, XIm, YRe, YIm;

using DistCorrFunction = Real (*)(int, int, int, const DataMatrix&, const DataMatrix&);
using DistCohFunction = void (*)(int, int, int, const DataMatrix&, const DataMatrix&, const DataMatrix&,
                                 const DataMatrix&, Real&, Real&, Real&);

// The "2 Lines X-shape" sample of 2000 observations. The first call of the
// process is timed too (see the counter), the loop times the later ones.
void BM_DistCorrXShape(benchmark::State& State, DistCorrFunction Statistic) {
    XShape(MaxN, X, Y);
    for (auto _ : State) benchmark::DoNotOptimize(Statistic(MaxN, 1, 1, X, Y));
}
BENCHMARK_CAPTURE(BM_DistCorrXShape, reference, &DistCorr)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DistCorrXShape, fast, &fast::DistCorr)->Unit(benchmark::kMillisecond);

// The "Cmplx linear" sample: a 30×30 grid mapped by w = (0.5 − i)·z.
void BM_DistCohCmplxLinear(benchmark::State& State, DistCohFunction Statistic) {
    CmplxLinear(900, 0.5L, -1, XRe, XIm, YRe, YIm);
    Real TotCoh, ReCoh, ImCoh;
    for (auto _ : State) {
        Statistic(900, 1, 1, XRe, XIm, YRe, YIm, TotCoh, ReCoh, ImCoh);
        benchmark::DoNotOptimize(TotCoh);
    }
}
BENCHMARK_CAPTURE(BM_DistCohCmplxLinear, reference, &DistCoh)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DistCohCmplxLinear, fast, &fast::DistCoh)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace parvelin
