#include "cli/CliOptions.h"

#include <algorithm>
#include <iterator>

#include "cli/CommandLine.h"

namespace parvelin {

const char* const ShapeNames[RunCount] = {
    "line", "xshape", "sine", "box", "circle", "paraboloid", "cmplx-linear", "cmplx-quad", "cmplx-sqrt", "cmplx-log",
};

namespace {

struct FieldOption {
    const char* Name;
    FieldId Field;
};

const FieldOption RunFieldOptions[] = {
    {"--noise", FieldId::noisetxt}, {"--alpha", FieldId::distexpTxt}, {"--sx", FieldId::XweightTxt},
    {"--sy", FieldId::YweightTxt},  {"--re", FieldId::ReTxt},         {"--im", FieldId::ImTxt},
};

const std::vector<KnownOption> OutputFlags = {{"--format", true}, {"--exact", false}};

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
    if (Output.Exact && Output.Format != OutputFormat::Json) throw UsageError("--exact needs --format json");
    return Output;
}

const std::string& OneOperand(const Arguments& Args, const char* What) {
    if (Args.Operands.empty()) throw UsageError(std::string("missing ") + What);
    if (Args.Operands.size() > 1) throw UsageError("unexpected argument \"" + Args.Operands[1] + "\"");
    return Args.Operands.front();
}

}  // namespace

const RunRow* FitRun(const StatsOptions& Options) {
    if (Options.P != 1) return nullptr;
    for (const RunRow& Row : RunTable)
        if (Row.Complex() == Options.Complex && Row.Q == Options.Q) return &Row;
    return nullptr;
}

RunOptions ParseRunOptions(const std::vector<std::string>& Args) {
    std::vector<KnownOption> Accepted = {{"--fit", false}, {"--seed", true}, {"--dir", true}, {"--no-file", false}};
    for (const FieldOption& Option : RunFieldOptions) Accepted.push_back({Option.Name, true});
    const Arguments Split = SplitArguments(Args, WithOutputFlags(Accepted));

    RunOptions Run;
    const std::string& Shape = OneOperand(Split, "SHAPE");
    const auto Found = std::find(std::begin(ShapeNames), std::end(ShapeNames), Shape);
    if (Found == std::end(ShapeNames)) throw UsageError("unknown shape \"" + Shape + "\"");
    Run.Shape = static_cast<int>(Found - std::begin(ShapeNames));

    for (const FieldOption& Option : RunFieldOptions) {
        std::string& Text = Run.Texts[static_cast<int>(Option.Field)];
        Text = Split.Has(Option.Name) ? Split.Options.at(Option.Name) : InitialText(Option.Field);
        ReadOptionNumber(Option.Name, Text);
    }
    Run.Fit = Split.Has("--fit");
    if (Split.Has("--seed")) Run.Seed = ReadOptionWhole("--seed", Split.Options.at("--seed"), 0, UINT32_MAX);
    Run.NoFile = Split.Has("--no-file");
    if (Split.Has("--dir")) {
        if (Run.NoFile) throw UsageError("--dir and --no-file exclude each other");
        Run.Dir = Split.Options.at("--dir");
        if (Run.Dir.empty()) throw UsageError("--dir: the directory name is empty");
    }
    Run.Output = ReadOutputOptions(Split);
    return Run;
}

StatsOptions ParseStatsOptions(const std::vector<std::string>& Args) {
    const Arguments Split = SplitArguments(
        Args, WithOutputFlags({{"--p", true}, {"--q", true}, {"--complex", false}, {"--alpha", true},
                               {"--sx", true}, {"--sy", true}, {"--fit", false}}));
    StatsOptions Stats;
    Stats.File = OneOperand(Split, "FILE");
    if (Split.Has("--p")) Stats.P = ReadOptionWhole("--p", Split.Options.at("--p"), 1, MaxV);
    if (Split.Has("--q")) Stats.Q = ReadOptionWhole("--q", Split.Options.at("--q"), 1, MaxV);
    Stats.Complex = Split.Has("--complex");
    if (Split.Has("--alpha")) Stats.Alpha = ReadOptionNumber("--alpha", Split.Options.at("--alpha"));
    if (Split.Has("--sx")) Stats.SX = ReadOptionNumber("--sx", Split.Options.at("--sx"));
    if (Split.Has("--sy")) Stats.SY = ReadOptionNumber("--sy", Split.Options.at("--sy"));
    Stats.Fit = Split.Has("--fit");
    if (Stats.Fit && (Split.Has("--sx") || Split.Has("--sy")))
        throw UsageError("--fit finds the scales itself; it excludes --sx and --sy");
    if (Stats.Fit && FitRun(Stats) == nullptr)
        throw UsageError("--fit fits the layouts of the window's runs only: --p 1 with --q 1 or 2, or "
                         "--p 1 --q 1 with --complex");
    Stats.Output = ReadOutputOptions(Split);
    return Stats;
}

}  // namespace parvelin
