// The options of the two subcommands, checked completely before anything
// runs: a bad value is a UsageError and nothing has been written yet.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/RunEngine.h"
#include "app/RunFields.h"
#include "cli/Report.h"
#include "core/uVecMat.h"

namespace parvelin {

struct OutputOptions {
    OutputFormat Format = OutputFormat::Text;
    bool Exact = false;  // JSON also carries every Real in hexadecimal
};

// The shapes' names on the command line, in the order of RunTable.
extern const char* const ShapeNames[RunCount];  // "line", ..., "cmplx-log"

struct RunOptions {
    int Shape = 0;  // index into ShapeNames and RunTable
    // The input fields' texts as the window would hold them: the option's
    // text, or the field's initial text.
    std::array<std::string, FieldCount> Texts;
    bool Fit = false;
    std::optional<std::uint32_t> Seed;
    std::string Dir;  // where the sample file goes; empty: the working directory
    bool NoFile = false;
    OutputOptions Output;
};

struct StatsOptions {
    std::string File;
    int P = 1;
    int Q = 1;
    bool Complex = false;
    Real Alpha = 2;
    Real SX = 1;
    Real SY = 1;
    bool Fit = false;
    OutputOptions Output;
};

// The window's run whose scale fit serves a table of the options' layout:
// every run has one coordinate in X, and one or two in Y. Null for a layout
// that no run has.
const RunRow* FitRun(const StatsOptions& Options);

// Args are the arguments after the subcommand's name.
RunOptions ParseRunOptions(const std::vector<std::string>& Args);
StatsOptions ParseStatsOptions(const std::vector<std::string>& Args);

}  // namespace parvelin
