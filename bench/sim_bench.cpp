#include <benchmark/benchmark.h>

#include "stats/uSimCorrMath.h"

namespace parvelin {
namespace {

DataMatrix X, Y;
DataMatrix XRe, XIm, YRe, YIm;

// Two crossing lines: the first half of the rows rises along y = x on [0, 1],
// the second half falls along y = 1 − x.
void CrossingLines(int N) {
    const int Half = N / 2;
    for (int I = 1; I <= N; ++I) {
        const int K = I <= Half ? I : I - Half;
        const Real Abscissa = static_cast<Real>(K - 1) / (Half - 1);
        X[I][1] = Abscissa;
        Y[I][1] = I <= Half ? Abscissa : 1 - Abscissa;
    }
}

// Args: N, Alpha.
void BM_SimCorr(benchmark::State& State) {
    const int N = static_cast<int>(State.range(0));
    const Real Alpha = static_cast<Real>(State.range(1));
    CrossingLines(N);
    Real XY, XX, YY;
    for (auto _ : State) benchmark::DoNotOptimize(SimCorr(N, 1, 1, Alpha, 1, 1, X, Y, XY, XX, YY));
}
BENCHMARK(BM_SimCorr)->Args({1000, 2})->Args({1000, 1})->Args({2000, 2})->Args({2000, 1})
    ->Unit(benchmark::kMillisecond);

// z on a 30×30 grid over [−1, 1]², and its image (0.5 − i)·z.
void BM_SimCoh(benchmark::State& State) {
    const int Side = 30;
    int I = 0;
    for (int Row = 1; Row <= Side; ++Row) {
        for (int Column = 1; Column <= Side; ++Column) {
            ++I;
            const Real A = -1 + 2 * static_cast<Real>(Row - 1) / (Side - 1);
            const Real B = -1 + 2 * static_cast<Real>(Column - 1) / (Side - 1);
            XRe[I][1] = A;
            XIm[I][1] = B;
            YRe[I][1] = 0.5L * A + B;
            YIm[I][1] = 0.5L * B - A;
        }
    }
    Real TotCoh, ReCoh, ImCoh, TotCovar;
    for (auto _ : State) {
        SimCoh(I, 1, 1, 2, 1, 1, XRe, XIm, YRe, YIm, TotCoh, ReCoh, ImCoh, TotCovar);
        benchmark::DoNotOptimize(TotCoh);
    }
}
BENCHMARK(BM_SimCoh)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace parvelin
