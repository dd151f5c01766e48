// The options of "run": the window's fields, the check box, the seed, where
// the sample file goes, and the options every command shares.
#include "cli/CliOptions.h"
#include "cli/CommonOptions.h"
#include "run/NumberText.h"
#include "run/Run.h"

namespace parvelin {
namespace {

// The run reads its inputs as the window reads its fields; a number given as
// a table cell only (a hexadecimal literal) reaches it as the decimal text
// that reads back to the very same Real.
std::string RunInputText(const std::string& Option, const std::string& Text) {
    const Real Value = ReadOptionNumber(Option, Text);
    try {
        StrToReal(Text, ".", "");
        return Text;
    } catch (const InvalidFloat&) {
        return DecimalString(Value);
    }
}

// A field of the window as an option: "--noise A", its default the field's
// initial text.
Option<RunOptions> InputOption(Quantity Input, std::string ValueName, const std::string& Help) {
    const std::string Name = std::string("--") + QuantityName(Input);
    const int K = static_cast<int>(Input);
    return TextOption<RunOptions>(Name, std::move(ValueName), Help + " (default " + RunInputs().Texts[K] + ")",
                                  [Name, K](RunOptions& O, const std::string& Text) {
                                      O.Texts[K] = RunInputText(Name, Text);
                                  });
}

const OptionTable<RunOptions>& Table() {
    static const OptionTable<RunOptions> Rows = Joined<RunOptions>(
        {
            InputOption(Quantity::Noise, "A", "noise amplitude: uniform noise from [-A, A)"),
            InputOption(Quantity::Alpha, "A", "exponent of the similarity measure"),
            InputOption(Quantity::SX, "S", "scale of the first variable"),
            InputOption(Quantity::SY, "S", "scale of the second variable"),
            InputOption(Quantity::Re, "R", "real part of the complex coefficient"),
            InputOption(Quantity::Im, "I", "imaginary part of the complex coefficient"),
            FlagOption<RunOptions>("--fit", "fit both scales, as the window's check box does; excludes --sx and --sy",
                                   [](RunOptions& O) { O.Fit = true; }),
            WholeOption<RunOptions>("--seed", "K", 0, UINT32_MAX,
                                    "seed the random numbers with K ({range}) so that a run and its permutation "
                                    "test repeat exactly; without it the clock seeds them",
                                    [](RunOptions& O, std::uint32_t Seed) { O.Seed = Seed; }),
            TextOption<RunOptions>("--dir", "DIR", "write the sample file into DIR (default: the working directory)",
                                   [](RunOptions& O, const std::string& Dir) {
                                       if (Dir.empty()) throw UsageError("--dir: the directory name is empty");
                                       O.Dir = Dir;
                                   }),
            FlagOption<RunOptions>("--no-file", "write no sample file", [](RunOptions& O) { O.NoFile = true; }),
            PermutationsOption<RunOptions>(),
            ThreadsOption<RunOptions>("the statistics, the fits and the permutations"),
        },
        OutputOptionRows<RunOptions>());
    return Rows;
}

}  // namespace

RunOptions ParseRunOptions(const std::vector<std::string>& Args) {
    const Parsed<RunOptions> Read = ParseArguments(Table(), Args);
    RunOptions Run = Read.Values;
    Run.Shape = ShapeNamed(OneOperand(Read.Operands, "SHAPE"));
    if (Run.NoFile && Read.Has("--dir")) throw UsageError("--dir and --no-file exclude each other");
    CheckFitExcludesScales(Run.Fit, Read.Has("--sx") || Read.Has("--sy"));
    CheckOutputOptions(Run.Output, Run.Plot, Read.Has("--plot-size"));
    return Run;
}

std::string RunOptionsHelp() { return OptionsHelp(Table()); }

}  // namespace parvelin
