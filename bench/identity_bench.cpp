// The bit-identity of the fast statistics at the largest size of the
// window's runs, which is too slow for the test suite: a mismatch stops the
// benchmark with an error.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/RandomGenerator.h"
#include "core/SampleView.h"
#include "engine/Engine.h"
#include "generation/Noise.h"
#include "generation/uFunctGeneration.h"

namespace parvelin {
namespace {

bool SameResults(const CorrelationResult& A, const CorrelationResult& B) {
    return SameBits(A.R, B.R) && SameBits(A.XY, B.XY) && SameBits(A.XX, B.XX) && SameBits(A.YY, B.YY);
}

// range(0): 0 for the noise-free X-shape, 1 for random dots, 2 for the X-shape with noise.
void BM_IdentityAtMaxN(benchmark::State& State) {
    struct Sample {
        DataMatrix X, Y;
    };
    const auto S = std::make_unique<Sample>();
    Engine Fast(StatisticsPath::Fast), Reference(StatisticsPath::Reference);
    RandomGenerator& Generator = Fast.Generator();
    Generator.FixSeeds(2026);
    if (State.range(0) == 1) {
        RandBox(Generator, MaxN, S->X, S->Y);
    } else {
        XShape(MaxN, S->X, S->Y);
        if (State.range(0) == 2) AddNoise1(Generator, MaxN, 0.1L, S->Y);
    }
    const SampleView X = ViewOf(MaxN, 1, S->X), Y = ViewOf(MaxN, 1, S->Y);
    for (auto _ : State) {
        bool Same = SameResults(Fast.DistCorr(X, Y), Reference.DistCorr(X, Y));
        for (Real Alpha : {2.0L, 1.0L})
            Same = Same && SameResults(Fast.SimCorr(X, Y, Alpha, 0.3L, 2), Reference.SimCorr(X, Y, Alpha, 0.3L, 2));
        if (!Same) State.SkipWithError("the fast statistics differ from the reference");
    }
}
BENCHMARK(BM_IdentityAtMaxN)->Arg(0)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace parvelin
