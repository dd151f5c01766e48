// The options of "stats": the table's layout, the measures and their
// parameters, the permutation test, and the options every command shares.
#include "cli/CliOptions.h"
#include "cli/CommonOptions.h"
#include "table/TableReading.h"

namespace parvelin {
namespace {

// --x and --y fill the first and the second group, in that order whatever
// the order on the command line.
void SetGroup(StatsOptions& O, std::size_t Group, const std::string& Option, const std::string& List) {
    if (List.empty()) throw UsageError(Option + ": the list of columns is empty");
    O.Columns.resize(2);
    O.Columns[Group] = {Option, List};
}

Delimiter DelimiterNamed(const std::string& Name) {
    if (Name == ",") return Delimiter::Comma;
    if (Name == ";") return Delimiter::Semicolon;
    if (Name == "tab") return Delimiter::Tab;
    if (Name == "blanks") return Delimiter::Blanks;
    return Delimiter::Detect;
}

// The marks of a comma list, beside the usual ones.
void AddMissingMarks(StatsOptions& O, const std::string& List) {
    std::size_t From = 0;
    while (true) {
        const std::size_t Comma = List.find(',', From);
        O.Reading.MissingMarks.push_back(List.substr(From, Comma - From));
        if (Comma == std::string::npos) return;
        From = Comma + 1;
    }
}

const std::string ColumnsHelp =
    "comma list of column names (from the header line), numbers from 1 and ranges such as 2-5; a name with a "
    "comma goes in double quotes (--x '\"a,b\",c'). ";

const OptionTable<StatsOptions>& Table() {
    static const OptionTable<StatsOptions> Rows = Joined<StatsOptions>(
        {
            TextOption<StatsOptions>("--x", "COLS",
                                     "the columns of X: " + ColumnsHelp +
                                         "With --complex, pairs of real and imaginary columns. Needs --y; "
                                         "excludes --p and --q",
                                     [](StatsOptions& O, const std::string& List) { SetGroup(O, 0, "--x", List); }),
            TextOption<StatsOptions>("--y", "COLS", "the columns of Y, as for --x",
                                     [](StatsOptions& O, const std::string& List) { SetGroup(O, 1, "--y", List); }),
            WholeOption<StatsOptions>("--p", "P", 1, MaxTableColumns, "X is the first P columns ({range}, default 1)",
                                      [](StatsOptions& O, std::uint32_t P) { O.P = static_cast<int>(P); }),
            WholeOption<StatsOptions>("--q", "Q", 1, MaxTableColumns,
                                      "Y is the next Q columns ({range}, default 1); further columns are ignored",
                                      [](StatsOptions& O, std::uint32_t Q) { O.Q = static_cast<int>(Q); }),
            ChoiceOption<StatsOptions>("--delimiter", "D", {"auto", ",", ";", "tab", "blanks"},
                                       "what separates the cells: auto (default) tells a tab, \";\" or \",\" "
                                       "from the first lines, else blanks; blanks are runs of spaces and tabs, "
                                       "with lines starting with # skipped and no quoting. Otherwise cells may be "
                                       "quoted in double quotes, a doubled quote standing for one",
                                       [](StatsOptions& O, const std::string& Name) {
                                           O.Reading.Split = DelimiterNamed(Name);
                                       }),
            ChoiceOption<StatsOptions>("--header", "H", {"auto", "yes", "no"},
                                       "whether the first line names the columns: auto (default) takes it for a "
                                       "header when a cell of it is neither a number nor missing",
                                       [](StatsOptions& O, const std::string& Rule) {
                                           O.Reading.Header = Rule == "yes"  ? HeaderRule::Yes
                                                              : Rule == "no" ? HeaderRule::No
                                                                             : HeaderRule::Auto;
                                       }),
            ChoiceOption<StatsOptions>("--decimal", "C", {".", ","},
                                       "the decimal separator of the cells (default .); with , a comma never "
                                       "separates cells",
                                       [](StatsOptions& O, const std::string& Mark) { O.Reading.Decimal = Mark[0]; }),
            TextOption<StatsOptions>("--na-values", "LIST",
                                     "comma list of further cells that mean a missing value, beside the empty "
                                     "cell, NA, NaN, nan, N/A and .",
                                     [](StatsOptions& O, const std::string& List) { AddMissingMarks(O, List); }),
            ChoiceOption<StatsOptions>("--missing", "M", {"error", "omit"},
                                       "error (default): a missing value in a column used stops the command; "
                                       "omit: rows with one are left out, and standard error says how many",
                                       [](StatsOptions& O, const std::string& Rule) {
                                           O.Reading.Missing = Rule == "omit" ? MissingRule::Omit : MissingRule::Error;
                                       }),
            FlagOption<StatsOptions>("--complex",
                                     "the coordinates are complex: each takes two columns, its real and then its "
                                     "imaginary part (P pairs for X, Q for Y)",
                                     [](StatsOptions& O) { O.Complex = true; }),
            NumberOption<StatsOptions>("--alpha", "A", "exponent of the similarity measure (default 2)",
                                       [](StatsOptions& O, Real Alpha) { O.Alpha = Alpha; }),
            NumberOption<StatsOptions>("--sx", "S", "scale of X (default 1)",
                                       [](StatsOptions& O, Real SX) { O.SX = SX; }),
            NumberOption<StatsOptions>("--sy", "S", "scale of Y (default 1)",
                                       [](StatsOptions& O, Real SY) { O.SY = SY; }),
            FlagOption<StatsOptions>("--fit",
                                     "fit both scales, as the window's check box does, for any P and Q, real or "
                                     "complex; excludes --sx and --sy",
                                     [](StatsOptions& O) { O.Fit = true; }),
            ChoiceOption<StatsOptions>("--measure", "M", {"distance", "similarity", "both"},
                                       "distance, similarity or both (default): the measures to compute; beyond " +
                                           std::to_string(MaxN) +
                                           " rows the distance measure takes O(N~log~N) time for one coordinate a "
                                           "side, the similarity measure O(N^2) (minutes at 100000 rows)",
                                       [](StatsOptions& O, const std::string& Measure) {
                                           O.Distance = Measure != "similarity";
                                           O.Similarity = Measure != "distance";
                                       }),
            FlagOption<StatsOptions>("--standardize",
                                     "divide each coordinate by its standard deviation (a complex one by the root "
                                     "of its parts' summed variances) before anything is computed: for data in "
                                     "units so small that a variance falls below the measures' threshold of 1e-5",
                                     [](StatsOptions& O) { O.Standardize = true; }),
            PermutationsOption<StatsOptions>(),
            WholeOption<StatsOptions>("--seed", "K", 0, UINT32_MAX,
                                      "seed the permutation test with K ({range}) so that it repeats exactly; "
                                      "without it the clock seeds it",
                                      [](StatsOptions& O, std::uint32_t Seed) { O.Seed = Seed; }),
        },
        OutputOptionRows<StatsOptions>());
    return Rows;
}

}  // namespace

StatsOptions ParseStatsOptions(const std::vector<std::string>& Args) {
    const Parsed<StatsOptions> Read = ParseArguments(Table(), Args);
    StatsOptions Stats = Read.Values;
    Stats.File = OneOperand(Read.Operands, "FILE");
    if (Stats.Fit && !Stats.Similarity) throw UsageError("--fit fits the similarity measure; --measure distance excludes it");
    CheckFitExcludesScales(Stats.Fit, Read.Has("--sx") || Read.Has("--sy"));
    if (Stats.Seed && Stats.Permutations == 0)
        throw UsageError("--seed seeds the permutation test; it needs --permutations");
    CheckOutputOptions(Stats.Output, Stats.Plot, Read.Has("--plot-size"));
    if (Read.Has("--x") != Read.Has("--y")) throw UsageError("--x and --y choose the columns together; give both");
    if (Read.Has("--x") && (Read.Has("--p") || Read.Has("--q")))
        throw UsageError("--x and --y choose the columns; they exclude --p and --q");
    if (Stats.Reading.Decimal == ',' && Stats.Reading.Split == Delimiter::Comma)
        throw UsageError("--decimal , reads commas as decimal separators; they cannot also separate cells");
    CheckPlotLayout(Stats);
    return Stats;
}

void CheckPlotLayout(const StatsOptions& Stats) {
    const bool Shown = Stats.Complex ? Stats.P == 1 && Stats.Q == 1 : Stats.P == 1 && Stats.Q <= 2;
    if (!Stats.Plot.File.empty() && !Shown)
        throw UsageError("--plot shows --p 1 with --q 1 or 2, or --complex with --p 1 --q 1");
}

std::string StatsOptionsHelp() { return OptionsHelp(Table()); }

}  // namespace parvelin
