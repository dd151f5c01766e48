/*
 * Turns shape names and plot options into checked values and refuses options that do not go
 * together. Each refusal is a UsageError. The readers work on one option's text at a time, while
 * the two checks compare options and so need all of them read.
 */
#include "cli/CommonOptions.h"

#include <algorithm>
#include <iterator>

#include "run/RunTable.h"
#include "plot/PlotFormat.h"

namespace parvelin {

int ShapeNamed(const std::string& Name) {
    const auto Found = std::find_if(std::begin(RunTable), std::end(RunTable),
                                    [&](const RunRow& Row) { return Name == Row.Name; });
    if (Found == std::end(RunTable)) throw UsageError("unknown shape \"" + Name + "\"");
    // The distance from the table's start is the index, 0 for the first row.
    return static_cast<int>(Found - std::begin(RunTable));
}

void ReadPlotFile(PlotOptions& Plot, const std::string& File) {
    if (!PlotFormatOf(File)) throw UsageError("--plot: \"" + File + "\" must end in .png or .svg");
    Plot.File = File;
}

void ReadPlotSize(PlotOptions& Plot, const std::string& Size) {
    const std::size_t Times = Size.find('x');
    // 800x600 splits at the first x into 800 and 600; 100x600 is refused, as 100 is below 200.
    const std::string Expected = "--plot-size: \"" + Size + "\" is not WIDTHxHEIGHT with each side from " +
                                 RangeText(SmallestPlotSide, LargestPlotSide);
    if (Times == std::string::npos) throw UsageError(Expected);
    // A failure of either side is replaced by the one message that shows the whole form.
    try {
        Plot.Width = static_cast<int>(
            ReadOptionWhole("--plot-size", Size.substr(0, Times), SmallestPlotSide, LargestPlotSide));
        Plot.Height = static_cast<int>(
            ReadOptionWhole("--plot-size", Size.substr(Times + 1), SmallestPlotSide, LargestPlotSide));
    } catch (const UsageError&) {
        throw UsageError(Expected);
    }
}

void CheckOutputOptions(const OutputOptions& Output, const PlotOptions& Plot, bool PlotSizeGiven) {
    if (Output.Exact && Output.Format != OutputFormat::Json) throw UsageError("--exact needs --format json");
    if (PlotSizeGiven && Plot.File.empty()) throw UsageError("--plot-size needs --plot");
}

void CheckFitExcludesScales(bool Fit, bool ScaleGiven) {
    if (Fit && ScaleGiven) throw UsageError("--fit finds the scales itself; it excludes --sx and --sy");
}

}  // namespace parvelin
