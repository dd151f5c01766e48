// The bit-identity of the fast statistics at the largest size, which is too
// slow for the test suite: a mismatch stops the benchmark with an error.
#include <benchmark/benchmark.h>

#include <cstring>

#include "core/Random.h"
#include "fast/FastDistCorr.h"
#include "fast/FastSimCorr.h"
#include "generation/Noise.h"
#include "generation/uFunctGeneration.h"
#include "stats/uDistCorrMath.h"
#include "stats/uSimCorrMath.h"

namespace parvelin {
namespace {

DataMatrix X, Y;

bool SameBits(Real A, Real B) { return std::memcmp(&A, &B, 10) == 0; }

// range(0): 0 for the noise-free X-shape, 1 for random dots, 2 for the X-shape with noise.
void BM_IdentityAtMaxN(benchmark::State& State) {
    SetRandomSeed(2026);
    if (State.range(0) == 1) {
        RandBox(MaxN, X, Y);
    } else {
        XShape(MaxN, X, Y);
        if (State.range(0) == 2) AddNoise1(MaxN, 0.1L, Y);
    }
    for (auto _ : State) {
        Real XY, XX, YY, FastXY, FastXX, FastYY;
        const Real Alphas[] = {2, 1};
        bool Same = SameBits(fast::DistCorr(MaxN, 1, 1, X, Y), DistCorr(MaxN, 1, 1, X, Y));
        for (Real Alpha : Alphas) {
            const Real Reference = SimCorr(MaxN, 1, 1, Alpha, 0.3L, 2, X, Y, XY, XX, YY);
            const Real Fast = fast::SimCorr(MaxN, 1, 1, Alpha, 0.3L, 2, X, Y, FastXY, FastXX, FastYY);
            Same = Same && SameBits(Fast, Reference) && SameBits(FastXY, XY) && SameBits(FastXX, XX) &&
                   SameBits(FastYY, YY);
        }
        if (!Same) State.SkipWithError("the fast statistics differ from the reference");
    }
}
BENCHMARK(BM_IdentityAtMaxN)->Arg(0)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace parvelin
