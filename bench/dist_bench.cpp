#include <benchmark/benchmark.h>

#include <memory>

#include "core/SampleView.h"
#include "core/uVecMat.h"
#include "engine/Engine.h"
#include "generation/uFunctGeneration.h"

namespace parvelin {
namespace {

// Each benchmark keeps one engine across all its runs, as a program keeps its
// engine across its statistics.
using SharedEngine = std::shared_ptr<Engine>;

struct Samples {
    DataMatrix X, Y, XRe, XIm, YRe, YIm;
};

// The "2 Lines X-shape" sample of 2000 observations.
void BM_DistCorrXShape(benchmark::State& State, const SharedEngine& E) {
    const auto S = std::make_unique<Samples>();
    XShape(MaxN, S->X, S->Y);
    for (auto _ : State) benchmark::DoNotOptimize(E->DistCorr(ViewOf(MaxN, 1, S->X), ViewOf(MaxN, 1, S->Y)).R);
}
BENCHMARK_CAPTURE(BM_DistCorrXShape, reference, std::make_shared<Engine>(StatisticsPath::Reference))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DistCorrXShape, fast, std::make_shared<Engine>(StatisticsPath::Fast))
    ->Unit(benchmark::kMillisecond);

// The "Cmplx linear" sample: a 30×30 grid mapped by w = (0.5 − i)·z.
void BM_DistCohCmplxLinear(benchmark::State& State, const SharedEngine& E) {
    const auto S = std::make_unique<Samples>();
    CmplxLinear(900, 0.5L, -1, S->XRe, S->XIm, S->YRe, S->YIm);
    const ComplexView X = ViewOf(900, 1, S->XRe, S->XIm), Y = ViewOf(900, 1, S->YRe, S->YIm);
    for (auto _ : State) benchmark::DoNotOptimize(E->DistCoh(X, Y).Tot);
}
BENCHMARK_CAPTURE(BM_DistCohCmplxLinear, reference, std::make_shared<Engine>(StatisticsPath::Reference))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DistCohCmplxLinear, fast, std::make_shared<Engine>(StatisticsPath::Fast))
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace parvelin
