#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "core/Elementary.h"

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

Real LibraryExp(Real X) { return std::exp(X); }

BENCHMARK_TEMPLATE(ExpOnKernelRange, Exp)->Name("Exp/kernel_range");
BENCHMARK_TEMPLATE(ExpOnKernelRange, LibraryExp)->Name("expl/kernel_range");
BENCHMARK_TEMPLATE(ExpChainOnKernelRange, Exp)->Name("Exp/kernel_range_chained");
BENCHMARK_TEMPLATE(ExpChainOnKernelRange, LibraryExp)->Name("expl/kernel_range_chained");

}  // namespace
}  // namespace parvelin
