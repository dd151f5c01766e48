// The options of the two subcommands, checked completely before anything
// runs: a bad value is a UsageError and nothing has been written yet.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/RunFields.h"
#include "cli/Report.h"
#include "core/uVecMat.h"

namespace parvelin {

struct OutputOptions {
    OutputFormat Format = OutputFormat::Text;
    bool Exact = false;  // JSON also carries every Real in hexadecimal
};

// The shapes in the order of the window's buttons.
constexpr int ShapeCount = 10;
extern const char* const ShapeNames[ShapeCount];  // "line", ..., "cmplx-log"

struct RunOptions {
    int Shape = 0;  // index into ShapeNames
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

// Args are the arguments after the subcommand's name.
RunOptions ParseRunOptions(const std::vector<std::string>& Args);
StatsOptions ParseStatsOptions(const std::vector<std::string>& Args);

}  // namespace parvelin
