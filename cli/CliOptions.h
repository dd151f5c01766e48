// The options of the subcommands, checked completely before anything runs:
// a bad value is a UsageError and nothing has been written yet. Each
// subcommand's options are read by its table (cli/OptionTable.h).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "run/AnalysisOptions.h"
#include "run/Quantity.h"
#include "run/Run.h"
#include "run/RunTable.h"
#include "run/Study.h"
#include "cli/Report.h"
#include "core/WorkerPool.h"
#include "core/uVecMat.h"
#include "table/TableReading.h"

namespace parvelin {

struct OutputOptions {
    OutputFormat Format = OutputFormat::Text;
    bool Exact = false;  // JSON also carries every Real in hexadecimal
    bool Quiet = false;  // no progress line
};

// --plot FILE and --plot-size WxH.
struct PlotOptions {
    std::string File;  // empty: no plot
    int Width = 800;
    int Height = 600;
};

struct RunOptions {
    int Shape = 0;  // index into RunTable
    // The inputs' texts (Quantity::Noise .. Quantity::Im): the option's text,
    // or the run's default.
    std::array<std::string, InputCount> Texts = RunInputs().Texts;
    bool Fit = false;
    std::optional<std::uint32_t> Seed;
    std::int64_t Permutations = 0;  // of the permutation test; 0: no test
    std::string Dir;  // where the sample file goes; empty: the working directory
    bool NoFile = false;
    int Threads = HardwareThreads();  // of the worker pool
    OutputOptions Output;
    PlotOptions Plot;
};

struct StatsOptions {
    std::string File;
    TableReading Reading;
    // --x, --y and --given, in that order; empty: the first P and the next Q columns
    std::vector<ColumnGroup> Columns;
    int P = 1;
    int Q = 1;
    bool Complex = false;
    // --measure, --alpha, --sx, --sy, --fit, --standardize, --permutations,
    // --test and --seed
    AnalysisOptions Analysis;
    int Threads = HardwareThreads();  // of the worker pool
    OutputOptions Output;
    PlotOptions Plot;
};

struct StudyOptions {
    StudyRequest Request;        // its seed is set when Seed is
    std::optional<std::uint32_t> Seed;
    int Threads = HardwareThreads();  // of the worker pool
    std::string Out;             // the CSV file of the repetitions; empty: none
    OutputOptions Output;
    PlotOptions Plot;
};

// Args are the arguments after the subcommand's name.
RunOptions ParseRunOptions(const std::vector<std::string>& Args);
StatsOptions ParseStatsOptions(const std::vector<std::string>& Args);
StudyOptions ParseStudyOptions(const std::vector<std::string>& Args);

// A plot shows one coordinate against one or two, or one complex coordinate
// against one: a UsageError for any other layout.
void CheckPlotLayout(const PlotOptions& Plot, int P, int Q, bool Complex);

// Where a command's options keep the permutations of its test.
inline std::int64_t& PermutationsField(RunOptions& Options) { return Options.Permutations; }
inline std::int64_t& PermutationsField(StatsOptions& Options) { return Options.Analysis.Permutations; }

// The option lines of each subcommand's --help, from the tables that parse.
std::string RunOptionsHelp();
std::string StatsOptionsHelp();
std::string StudyOptionsHelp();

}  // namespace parvelin
