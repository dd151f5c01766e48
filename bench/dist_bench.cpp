#include <benchmark/benchmark.h>

#include "core/uVecMat.h"
#include "stats/uDistCorrMath.h"

namespace parvelin {
namespace {

DataMatrix X, Y;
DataMatrix XRe, XIm, YRe, YIm;

// Two crossing lines on [0, 1]: y = x on rows 1..1000, y = 1 − x on rows 1001..2000.
void BM_DistCorrCrossingLines(benchmark::State& State) {
    for (int I = 1; I <= 1000; ++I) {
        const Real XI = static_cast<Real>(I - 1) / 999;
        X[I][1] = XI;
        Y[I][1] = XI;
        X[I + 1000][1] = XI;
        Y[I + 1000][1] = 1 - XI;
    }
    // The first call faults in the static work matrices; time the steady state.
    DistCorr(2000, 1, 1, X, Y);
    for (auto _ : State) benchmark::DoNotOptimize(DistCorr(2000, 1, 1, X, Y));
}
BENCHMARK(BM_DistCorrCrossingLines)->Unit(benchmark::kMillisecond);

// The complex-linear run: a 30×30 grid on [−1, 1]² mapped by w = (0.5 − i)·z.
void BM_DistCohComplexLinear(benchmark::State& State) {
    const int N2 = 30;
    const Real B = (1 - Real(-1)) / (N2 - 1);
    const Real A = -1 - B;
    int K = 0;
    for (int I = 1; I <= N2; ++I)
        for (int J = 1; J <= N2; ++J) {
            ++K;
            XRe[K][1] = I * B + A;
            XIm[K][1] = J * B + A;
            YRe[K][1] = XRe[K][1] * 0.5L - XIm[K][1] * -1;
            YIm[K][1] = XRe[K][1] * -1 + XIm[K][1] * 0.5L;
        }
    Real TotCoh, ReCoh, ImCoh;
    DistCoh(N2 * N2, 1, 1, XRe, XIm, YRe, YIm, TotCoh, ReCoh, ImCoh);  // faults in the work matrices
    for (auto _ : State) {
        DistCoh(N2 * N2, 1, 1, XRe, XIm, YRe, YIm, TotCoh, ReCoh, ImCoh);
        benchmark::DoNotOptimize(TotCoh);
    }
}
BENCHMARK(BM_DistCohComplexLinear)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace parvelin
