#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "core/DoubleDouble.h"
#include "core/SampleView.h"
#include "large/StreamSides.h"

namespace parvelin::large {
namespace {

// Rows of a streamed similarity side on a normal sample, a tile's runs at a
// time: the per-entry staging and exponentials of the large similarity pass.
// Scale 1 takes the power-of-two path, 1.3 the division.
void SimilarityRows(benchmark::State& State) {
    constexpr int N = 4096;
    std::vector<Real> Values(N);
    std::mt19937_64 Generator(20261217);
    std::normal_distribution<double> Normal;
    for (Real& V : Values) V = static_cast<Real>(Normal(Generator)) / 3;
    const SampleView View{N, 1, Values.data(), 1};
    const Real Scale = State.range(0) == 0 ? 1.0L : 1.3L;
    const SimilaritySide<DoubleDouble> Side(Coordinates(View), 2, Scale);
    SimilaritySide<DoubleDouble>::Scratch Staging;
    std::vector<DoubleDouble> Out(PairStream::Edge);
    int I = 0;
    for (auto _ : State) {
        for (int J0 = 0; J0 + PairStream::Edge <= N; J0 += PairStream::Edge) {
            Side.Row(I, J0, PairStream::Edge, Out.data(), Staging);
            benchmark::DoNotOptimize(Out.data());
        }
        I = (I + 1) % N;
    }
    State.SetItemsProcessed(State.iterations() * N);
}
BENCHMARK(SimilarityRows)->Arg(0)->Arg(1)->Name("SimilaritySide/row");

}  // namespace
}  // namespace parvelin::large
