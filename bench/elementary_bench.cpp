#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "core/Elementary.h"
#include "core/ExpBatch.h"

namespace parvelin {
namespace {

// The range the similarity kernels feed to the exponential: -R with R in [0, 20].
const std::vector<Real>& KernelArguments() {
    static const std::vector<Real> Arguments = [] {
        std::vector<Real> Values(4096);
        std::mt19937_64 Generator(20240607);
        std::uniform_real_distribution<Real> Uniform(-20.0L, 0.0L);
        for (Real& Value : Values) Value = Uniform(Generator);
        return Values;
    }();
    return Arguments;
}

template <Real (*Function)(Real)>
void ExpOnKernelRange(benchmark::State& State) {
    const std::vector<Real>& Arguments = KernelArguments();
    for (auto _ : State) {
        for (Real X : Arguments) benchmark::DoNotOptimize(Function(X));
    }
    State.SetItemsProcessed(State.iterations() * static_cast<std::int64_t>(Arguments.size()));
}

// Each argument waits for the previous result (times zero, which the compiler
// may not drop): the latency of one call rather than the throughput of many.
template <Real (*Function)(Real)>
void ExpChainOnKernelRange(benchmark::State& State) {
    const std::vector<Real>& Arguments = KernelArguments();
    Real Previous = 0;
    for (auto _ : State) {
        for (Real X : Arguments) Previous = Function(X + Previous * 0.0L);
    }
    benchmark::DoNotOptimize(Previous);
    State.SetItemsProcessed(State.iterations() * static_cast<std::int64_t>(Arguments.size()));
}

// Split, batch and join, as the kernel fills use it.
void ExpBatchOnKernelRange(benchmark::State& State) {
    const std::vector<Real>& Arguments = KernelArguments();
    const int Count = static_cast<int>(Arguments.size());
    std::vector<double> XHi(Count), XLo(Count), Hi(Count), Lo(Count);
    std::vector<Real> Results(Count);
    for (auto _ : State) {
        for (int K = 0; K < Count; ++K) SplitExpArgument(Arguments[K], XHi[K], XLo[K]);
        ExpBatch(Count, XHi.data(), XLo.data(), Hi.data(), Lo.data());
        for (int K = 0; K < Count; ++K) Results[K] = static_cast<Real>(Hi[K]) + static_cast<Real>(Lo[K]);
        benchmark::DoNotOptimize(Results.data());
    }
    State.SetItemsProcessed(State.iterations() * static_cast<std::int64_t>(Count));
}
BENCHMARK(ExpBatchOnKernelRange)->Name("ExpBatch/kernel_range");

Real LibraryExp(Real X) { return std::exp(X); }

BENCHMARK_TEMPLATE(ExpOnKernelRange, Exp)->Name("Exp/kernel_range");
BENCHMARK_TEMPLATE(ExpOnKernelRange, LibraryExp)->Name("expl/kernel_range");
BENCHMARK_TEMPLATE(ExpChainOnKernelRange, Exp)->Name("Exp/kernel_range_chained");
BENCHMARK_TEMPLATE(ExpChainOnKernelRange, LibraryExp)->Name("expl/kernel_range_chained");

}  // namespace
}  // namespace parvelin
