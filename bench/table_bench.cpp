#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>

#include "table/TableReader.h"

namespace parvelin {
namespace {

// 10^5 rows of two numbers of 8 significant digits, as a sample file writes
// them and as a CSV file with a header and quoted names does.
std::string TableText(bool Csv) {
    std::mt19937_64 Draw(9);
    std::normal_distribution<double> Normal;
    std::string Text = Csv ? "\"x\",\"y\"\n" : "";
    char Line[64];
    for (int I = 0; I < 100000; ++I) {
        const double X = Normal(Draw);
        std::snprintf(Line, sizeof Line, Csv ? "%.7E,%.7E\n" : "%.7E %.7E\n", X, X * X + Normal(Draw));
        Text += Line;
    }
    return Text;
}

void BM_ReadTable(benchmark::State& State, bool Csv) {
    const std::string Text = TableText(Csv);
    const ColumnRequest Request = Csv ? ColumnRequest{{{"--x", "x"}, {"--y", "y"}}, 0} : ColumnRequest{{}, 2};
    for (auto _ : State) benchmark::DoNotOptimize(TableOfText(Text, "t").Read(Request).Cells.data());
    State.SetBytesProcessed(static_cast<int64_t>(State.iterations()) * static_cast<int64_t>(Text.size()));
}
BENCHMARK_CAPTURE(BM_ReadTable, whitespace, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadTable, csv, true)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace parvelin
