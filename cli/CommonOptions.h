// The options every command shares (output format, progress, plot, threads)
// and the permutation test's, as rows for any command's table: an options
// record that has the members Output, Plot, Threads and Permutations takes
// them.
#pragma once

#include <cstdint>
#include <string>

#include "cli/CliOptions.h"
#include "cli/OptionTable.h"
#include "run/PermutationTests.h"
#include "run/ThreadCount.h"
#include "permutation/PermutationRun.h"

namespace parvelin {

// A side of the plot: small enough to keep the image's memory modest, large
// enough for the caption and the axes.
constexpr std::uint32_t SmallestPlotSide = 200;
constexpr std::uint32_t LargestPlotSide = 5000;

void ReadPlotFile(PlotOptions& Plot, const std::string& File);
void ReadPlotSize(PlotOptions& Plot, const std::string& Size);

// The index into RunTable of the shape named Name as "run" takes it, or a
// UsageError.
int ShapeNamed(const std::string& Name);

// The checks between the shared options, once all are read.
void CheckOutputOptions(const OutputOptions& Output, const PlotOptions& Plot, bool PlotSizeGiven);

// A fit finds the scales, so a scale given with it would be ignored.
void CheckFitExcludesScales(bool Fit, bool ScaleGiven);

template <typename Options>
OptionTable<Options> OutputOptionRows() {
    const PlotOptions Default;
    return {
        ChoiceOption<Options>(
            "--format", "F", {"text", "json"},
            "text (default): one \"name: value\" line per result, in the window's display form (15 significant "
            "digits);\njson: one JSON object with the inputs as read and every result as a decimal string of 21 "
            "significant digits, which reads back to the very same 80-bit value",
            [](Options& O, const std::string& Format) {
                O.Output.Format = Format == "json" ? OutputFormat::Json : OutputFormat::Text;
            }),
        FlagOption<Options>("--exact",
                            "with --format json, also every value as a C99 hexadecimal floating-point string, "
                            "under \"exact\"",
                            [](Options& O) { O.Output.Exact = true; }),
        FlagOption<Options>("--quiet",
                            "no progress line on standard error (one is drawn only on a terminal, for work that "
                            "takes more than a second)",
                            [](Options& O) { O.Output.Quiet = true; }),
        TextOption<Options>("--plot", "FILE",
                            "also draw the sample, captioned with the results, as the window's sample window shows "
                            "it: PNG or SVG by the name's extension (.png or .svg); needs no display",
                            [](Options& O, const std::string& File) { ReadPlotFile(O.Plot, File); }),
        TextOption<Options>("--plot-size", "WxH",
                            "the plot's width and height in pixels, each " +
                                RangeText(SmallestPlotSide, LargestPlotSide) + " (default " +
                                std::to_string(Default.Width) + "x" + std::to_string(Default.Height) + ")",
                            [](Options& O, const std::string& Size) { ReadPlotSize(O.Plot, Size); }),
    };
}

template <typename Options>
Option<Options> PermutationsOption() {
    return WholeOption<Options>(
        "--permutations", "K", 1, MaxPermutations,
        "also test independence: K random orders of Y's rows against X ({range}) give every printed measure a "
        "p-value, (1~+~the number of permuted statistics >= the observed)~/ (1~+~K), on every core; at most " +
            std::to_string(MaxPermutationRows) +
            " rows where the test keeps NxN matrices, that is for every measure but the distance and "
            "bias-corrected ones of one real coordinate a side, whose sorted tests take any number of rows. With "
            "--fit every permutation repeats the whole scale fit, so the fitted measure's p-value is valid (one "
            "at the scales fitted to the data would be too small), at the cost of K fits; without --fit the "
            "similarity measure is tested at the given scales",
        [](Options& O, std::uint32_t K) { PermutationsField(O) = K; });
}

// --threads N; Work names what the threads share.
template <typename Options>
Option<Options> ThreadsOption(const std::string& Work) {
    return WholeOption<Options>("--threads", "N", 1, static_cast<std::uint32_t>(MaxThreads),
                                "threads that share " + Work +
                                    " ({range}; default the number of cores); the results do not depend on it",
                                [](Options& O, std::uint32_t T) { O.Threads = static_cast<int>(T); });
}

// The rows of Table, then those of More.
template <typename Options>
OptionTable<Options> Joined(OptionTable<Options> Table, const OptionTable<Options>& More) {
    Table.insert(Table.end(), More.begin(), More.end());
    return Table;
}

}  // namespace parvelin
