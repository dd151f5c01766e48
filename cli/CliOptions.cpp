/*
 * Turns the argument lists of the run and stats subcommands into filled option structs, or throws
 * UsageError. Each parser first has SplitArguments check names and arity against its own table
 * extended by the shared output flags, then reads the values, and tests combinations of options
 * once the fields they depend on are set. Options that are absent leave the struct's defaults in
 * place. The helpers for output, plot and permutations serve both parsers, so these options behave
 * alike in both.
 */
#include "cli/CliOptions.h"

#include <algorithm>
#include <iterator>

#include "run/NumberText.h"
#include "run/Run.h"
#include "cli/CommandLine.h"
#include "permutation/PermutationRun.h"
#include "plot/PlotFormat.h"

namespace parvelin {

namespace {

// "--noise", "--alpha", ..., "--im": the inputs of a run, by their names.
std::string OptionOf(Quantity Input) { return std::string("--") + QuantityName(Input); }

// The run reads its inputs as the window reads its fields; a number given as
// a table cell only (a hexadecimal literal) reaches it as the decimal text
// that reads back to the very same Real.
std::string RunInputText(const std::string& Option, const std::string& Text) {
    // Reading the number first means that malformed text throws here, with the option's name in
    // the message. The StrToReal call below then only finds out which notation was used.
    const Real Value = ReadOptionNumber(Option, Text);
    try {
        StrToReal(Text, ".", "");
        // Text that the window's reader accepts is passed on as typed, not reformatted from Value.
        return Text;
    } catch (const InvalidFloat&) {
        return DecimalString(Value);
    }
}

const std::vector<KnownOption> OutputFlags = {{"--format", true},    {"--exact", false},     {"--quiet", false},
                                               {"--plot", true},      {"--plot-size", true}};

// Takes the table by value, so the caller's own list stays as it is. The entries hold pointers to
// names, not copies, so the names must outlive the returned table.
std::vector<KnownOption> WithOutputFlags(std::vector<KnownOption> Accepted) {
    Accepted.insert(Accepted.end(), OutputFlags.begin(), OutputFlags.end());
    return Accepted;
}

OutputOptions ReadOutputOptions(const Arguments& Args) {
    OutputOptions Output;
    if (Args.Has("--format")) {
        const std::string& Format = Args.Options.at("--format");
        if (Format == "json")
            Output.Format = OutputFormat::Json;
        else if (Format != "text")
            throw UsageError("--format: \"" + Format + "\" is neither text nor json");
    }
    Output.Exact = Args.Has("--exact");
    Output.Quiet = Args.Has("--quiet");
    // Tested after both fields are read, so the order on the command line does not matter. Since
    // text is the default format, --exact alone is refused too.
    if (Output.Exact && Output.Format != OutputFormat::Json) throw UsageError("--exact needs --format json");
    return Output;
}

// A side of the plot: small enough to keep the image's memory modest, large
// enough for the caption and the axes.
constexpr std::uint32_t SmallestSide = 200;
// ReadPlotOptions applies both limits to width and height separately, and both ends are allowed:
// 200x5000 passes, 199x600 does not.
constexpr std::uint32_t LargestSide = 5000;

PlotOptions ReadPlotOptions(const Arguments& Args) {
    PlotOptions Plot;
    if (Args.Has("--plot")) {
        Plot.File = Args.Options.at("--plot");
        // The ending of the file name selects the image format, so an unknown ending is refused
        // here, while the arguments are still being parsed.
        if (!PlotFormatOf(Plot.File))
            throw UsageError("--plot: \"" + Plot.File + "\" must end in .png or .svg");
    }
    if (!Args.Has("--plot-size")) return Plot;
    if (Plot.File.empty()) throw UsageError("--plot-size needs --plot");
    const std::string& Size = Args.Options.at("--plot-size");
    // Splits at the first "x": "1024x768" gives 1024 and 768. In "800x600x2" the second part is
    // "600x2", which fails the digit check.
    const std::size_t Times = Size.find('x');
    const std::string Expected = "--plot-size: \"" + Size + "\" is not WIDTHxHEIGHT with each side from " +
                                 std::to_string(SmallestSide) + " to " + std::to_string(LargestSide);
    if (Times == std::string::npos) throw UsageError(Expected);
    try {
        Plot.Width = static_cast<int>(ReadOptionWhole("--plot-size", Size.substr(0, Times), SmallestSide, LargestSide));
        Plot.Height = static_cast<int>(ReadOptionWhole("--plot-size", Size.substr(Times + 1), SmallestSide, LargestSide));
    } catch (const UsageError&) {
        // The caught message would quote only one half of the size, so it is replaced by one that
        // shows the whole text and the expected form.
        throw UsageError(Expected);
    }
    return Plot;
}

// Zero stands for no test and comes only from leaving the option out: the accepted range starts at
// 1, so an explicit 0 is an error.
std::int64_t ReadPermutations(const Arguments& Args) {
    if (!Args.Has("--permutations")) return 0;
    return ReadOptionWhole("--permutations", Args.Options.at("--permutations"), 1, MaxPermutations);
}

// Returns a reference into Args, which must therefore outlive the result. What names the operand
// in the message when it is missing; with several, the second one is reported.
const std::string& OneOperand(const Arguments& Args, const char* What) {
    if (Args.Operands.empty()) throw UsageError(std::string("missing ") + What);
    if (Args.Operands.size() > 1) throw UsageError("unexpected argument \"" + Args.Operands[1] + "\"");
    return Args.Operands.front();
}

}  // namespace

// Builds the options of a run: the shape from the single operand, the inputs as texts, and the
// rest as checked values. The inputs stay texts because the run reads them itself, but each given
// one is proved readable here.
RunOptions ParseRunOptions(const std::vector<std::string>& Args) {
    std::vector<KnownOption> Accepted = {{"--fit", false}, {"--seed", true}, {"--dir", true}, {"--no-file", false},
                                         {"--permutations", true}};
    // The option names live as long as the table of accepted options.
    std::array<std::string, InputCount> InputOptions;
    // Accepted keeps the c_str pointers of these strings, so InputOptions must not change until
    // SplitArguments has returned.
    for (int K = 0; K < InputCount; ++K) {
        InputOptions[K] = OptionOf(static_cast<Quantity>(K));
        Accepted.push_back({InputOptions[K].c_str(), true});
    }
    const Arguments Split = SplitArguments(Args, WithOutputFlags(Accepted));

    RunOptions Run;
    const std::string& Shape = OneOperand(Split, "SHAPE");
    // The name must match a table row exactly, including case. The row's position becomes
    // Run.Shape, so the first row gives 0.
    const auto Found = std::find_if(std::begin(RunTable), std::end(RunTable),
                                    [&](const RunRow& Row) { return Shape == Row.Name; });
    if (Found == std::end(RunTable)) throw UsageError("unknown shape \"" + Shape + "\"");
    Run.Shape = static_cast<int>(Found - std::begin(RunTable));

    const RunInputs Defaults;
    for (int K = 0; K < InputCount; ++K) {
        const std::string& Option = InputOptions[K];
        // Only given texts go through the check; the defaults are taken over unread.
        Run.Texts[K] = Split.Has(Option) ? RunInputText(Option, Split.Options.at(Option)) : Defaults.Texts[K];
    }
    Run.Fit = Split.Has("--fit");
    // Without the option Seed stays empty, which keeps a given seed of 0 distinct from no seed.
    if (Split.Has("--seed")) Run.Seed = ReadOptionWhole("--seed", Split.Options.at("--seed"), 0, UINT32_MAX);
    Run.Permutations = ReadPermutations(Split);
    Run.NoFile = Split.Has("--no-file");
    if (Split.Has("--dir")) {
        if (Run.NoFile) throw UsageError("--dir and --no-file exclude each other");
        Run.Dir = Split.Options.at("--dir");
        // An empty Dir means the working directory, so "--dir=" is refused rather than quietly
        // taken for that default.
        if (Run.Dir.empty()) throw UsageError("--dir: the directory name is empty");
    }
    Run.Output = ReadOutputOptions(Split);
    Run.Plot = ReadPlotOptions(Split);
    return Run;
}

void CheckPlotLayout(const StatsOptions& Stats) {
    // Computed for every layout but enforced only when a plot file is named: --p 1 --q 3 passes
    // without --plot and throws with it.
    const bool Shown = Stats.Complex ? Stats.P == 1 && Stats.Q == 1 : Stats.P == 1 && Stats.Q <= 2;
    if (!Stats.Plot.File.empty() && !Shown)
        throw UsageError("--plot shows --p 1 with --q 1 or 2, or --complex with --p 1 --q 1");
}

// Builds the options of the stats subcommand. The checks between options rely on the order of
// reading: the measure comes before --fit is judged, the permutations before --seed, and the
// layout with the plot file before CheckPlotLayout.
StatsOptions ParseStatsOptions(const std::vector<std::string>& Args) {
    const Arguments Split = SplitArguments(
        Args, WithOutputFlags({{"--p", true}, {"--q", true}, {"--complex", false}, {"--alpha", true},
                               {"--sx", true}, {"--sy", true}, {"--fit", false}, {"--standardize", false},
                               {"--measure", true}, {"--permutations", true}, {"--seed", true}}));
    StatsOptions Stats;
    Stats.File = OneOperand(Split, "FILE");
    if (Split.Has("--p")) Stats.P = ReadOptionWhole("--p", Split.Options.at("--p"), 1, MaxV);
    if (Split.Has("--q")) Stats.Q = ReadOptionWhole("--q", Split.Options.at("--q"), 1, MaxV);
    Stats.Complex = Split.Has("--complex");
    if (Split.Has("--alpha")) Stats.Alpha = ReadOptionNumber("--alpha", Split.Options.at("--alpha"));
    if (Split.Has("--sx")) Stats.SX = ReadOptionNumber("--sx", Split.Options.at("--sx"));
    if (Split.Has("--sy")) Stats.SY = ReadOptionNumber("--sy", Split.Options.at("--sy"));
    Stats.Fit = Split.Has("--fit");
    Stats.Standardize = Split.Has("--standardize");
    if (Split.Has("--measure")) {
        const std::string& Measure = Split.Options.at("--measure");
        if (Measure != "distance" && Measure != "similarity" && Measure != "both")
            throw UsageError("--measure: \"" + Measure + "\" is none of distance, similarity and both");
        // Each measure is on unless the other one was named alone, so "both" turns on the two, and
        // "distance" leaves Similarity false.
        Stats.Distance = Measure != "similarity";
        Stats.Similarity = Measure != "distance";
    }
    if (Stats.Fit && !Stats.Similarity) throw UsageError("--fit fits the similarity measure; --measure distance excludes it");
    // Looks at whether the options were given, not at their values, so even a scale equal to the
    // default conflicts with --fit.
    if (Stats.Fit && (Split.Has("--sx") || Split.Has("--sy")))
        throw UsageError("--fit finds the scales itself; it excludes --sx and --sy");
    Stats.Permutations = ReadPermutations(Split);
    if (Split.Has("--seed")) {
        // Zero permutations means that no test was asked for, and then the seed would have no
        // effect.
        if (Stats.Permutations == 0) throw UsageError("--seed seeds the permutation test; it needs --permutations");
        Stats.Seed = ReadOptionWhole("--seed", Split.Options.at("--seed"), 0, UINT32_MAX);
    }
    Stats.Output = ReadOutputOptions(Split);
    Stats.Plot = ReadPlotOptions(Split);
    CheckPlotLayout(Stats);
    return Stats;
}

}  // namespace parvelin
