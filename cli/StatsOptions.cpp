// The options of "stats": the table's layout, the measures and their
// parameters, the permutation test, and the options every command shares.
#include <algorithm>

#include "cli/CliOptions.h"
#include "cli/CommonOptions.h"
#include "cli/ReadingOptions.h"
#include "table/ColumnChoice.h"
#include "table/TableReading.h"

namespace parvelin {
namespace {

// --x, --y and --given fill the first, the second and the third group, in
// that order whatever the order on the command line; without --given there
// are two.
void SetGroup(StatsOptions& O, std::size_t Group, const std::string& Option, const std::string& List) {
    if (List.empty()) throw UsageError(Option + ": the list of columns is empty");
    O.Columns.resize(std::max<std::size_t>(O.Columns.size(), std::max<std::size_t>(2, Group + 1)));
    O.Columns[Group] = {Option, List};
}

// A comma list of measures; "both" is distance and similarity.
void SetMeasures(StatsOptions& O, const std::string& List) {
    O.Distance = O.Similarity = O.BiasCorrected = O.Partial = false;
    std::size_t From = 0;
    while (true) {
        const std::size_t Comma = List.find(',', From);
        const std::string Name = List.substr(From, Comma - From);
        if (Name == "distance" || Name == "both") O.Distance = true;
        if (Name == "similarity" || Name == "both") O.Similarity = true;
        if (Name == "bias-corrected") O.BiasCorrected = true;
        if (Name == "partial") O.Partial = true;
        if (Name != "distance" && Name != "similarity" && Name != "both" && Name != "bias-corrected" &&
            Name != "partial")
            throw UsageError("--measure: \"" + Name +
                             "\" is none of distance, bias-corrected, partial, similarity and both");
        if (Comma == std::string::npos) return;
        From = Comma + 1;
    }
}

// The bad combinations of the measures, the test and the columns, refused
// before the table is read.
void CheckMeasuresAndTest(const StatsOptions& O, const Parsed<StatsOptions>& Read) {
    const bool Given = Read.Has("--given");
    if (O.Partial && !Given)
        throw UsageError("--measure partial removes Z from X and Y; name Z's columns with --given COLS");
    if (Given && !O.Partial) throw UsageError("--given names Z of the partial measure; add partial to --measure");
    if (Given && !Read.Has("--x"))
        throw UsageError("--given names Z's columns; name X's and Y's with --x and --y too, instead of --p and --q");
    if (O.Complex && (O.BiasCorrected || O.Partial))
        throw UsageError("the bias-corrected and the partial measure take real coordinates; drop --complex");
    const bool FromStatistic = O.Test != IndependenceTest::Permutation;
    if (FromStatistic && !O.BiasCorrected)
        throw UsageError("--test " + std::string(O.Test == IndependenceTest::T ? "t" : "chi-square") +
                         " tests the bias-corrected distance correlation; add bias-corrected to --measure");
    if (FromStatistic && O.Permutations > 0)
        throw UsageError("--test t and chi-square need no permutations; drop --permutations, or use --test "
                         "permutation");
    if (Read.Has("--test") && !FromStatistic && O.Permutations == 0)
        throw UsageError("--test permutation needs the number of permutations: add --permutations K");
}

IndependenceTest TestNamed(const std::string& Name) {
    if (Name == "t") return IndependenceTest::T;
    if (Name == "chi-square") return IndependenceTest::ChiSquare;
    return IndependenceTest::Permutation;
}

const OptionTable<StatsOptions>& Table() {
    // The columns, the reading of the table, then the rest: the help's order.
    static const OptionTable<StatsOptions> Rows = Joined<StatsOptions>(
        Joined<StatsOptions>(Joined<StatsOptions>({
            TextOption<StatsOptions>("--x", "COLS",
                                     std::string("the columns of X: ") + ColumnsHelp +
                                         "With --complex, pairs of real and imaginary columns. Needs --y; "
                                         "excludes --p and --q",
                                     [](StatsOptions& O, const std::string& List) { SetGroup(O, 0, "--x", List); }),
            TextOption<StatsOptions>("--y", "COLS", "the columns of Y, as for --x",
                                     [](StatsOptions& O, const std::string& List) { SetGroup(O, 1, "--y", List); }),
            TextOption<StatsOptions>("--given", "COLS",
                                     "the columns of Z, which --measure partial removes from X and Y, as for "
                                     "--x; needs --x and --y",
                                     [](StatsOptions& O, const std::string& List) { SetGroup(O, 2, "--given", List); }),
            WholeOption<StatsOptions>("--p", "P", 1, MaxTableColumns, "X is the first P columns ({range}, default 1)",
                                      [](StatsOptions& O, std::uint32_t P) { O.P = static_cast<int>(P); }),
            WholeOption<StatsOptions>("--q", "Q", 1, MaxTableColumns,
                                      "Y is the next Q columns ({range}, default 1); further columns are ignored",
                                      [](StatsOptions& O, std::uint32_t Q) { O.Q = static_cast<int>(Q); })},
                                                  ReadingOptionRows<StatsOptions>()),
                             {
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
            TextOption<StatsOptions>(
                "--measure", "LIST",
                "comma list of the measures to compute: distance (the squared distance correlation), "
                "bias-corrected (its unbiased version R*, which may be negative), partial (R* of X and Y with Z "
                "of --given removed) and similarity; both (default) is distance,similarity. bias-corrected and "
                "partial take real coordinates and at least 4 rows. Beyond " +
                    std::to_string(MaxN) +
                    " rows the distance measures take O(N~log~N) time for one coordinate a side, the similarity "
                    "measure O(N^2) (minutes at 100000 rows)",
                [](StatsOptions& O, const std::string& List) { SetMeasures(O, List); }),
            FlagOption<StatsOptions>("--standardize",
                                     "divide each coordinate by its standard deviation (a complex one by the root "
                                     "of its parts' summed variances) before anything is computed: for data in "
                                     "units so small that a variance falls below the measures' threshold of 1e-5",
                                     [](StatsOptions& O) { O.Standardize = true; }),
            PermutationsOption<StatsOptions>(),
            ChoiceOption<StatsOptions>(
                "--test", "T", {"permutation", "t", "chi-square"},
                "the test of independence: permutation (default) permutes Y's rows --permutations times, for "
                "every measure (distance and bias-corrected alone, one coordinate a side, beyond " +
                    std::to_string(MaxPermutationRows) +
                    " rows too); t (Szekely and Rizzo's distance correlation t-test) and chi-square (Shen, Panda "
                    "and Vogelstein's) give the bias-corrected measure's p-value without permutations, in seconds "
                    "for 10^6 rows",
                [](StatsOptions& O, const std::string& Name) { O.Test = TestNamed(Name); }),
            WholeOption<StatsOptions>("--seed", "K", 0, UINT32_MAX,
                                      "seed the permutation test with K ({range}) so that it repeats exactly; "
                                      "without it the clock seeds it",
                                      [](StatsOptions& O, std::uint32_t Seed) { O.Seed = Seed; }),
            ThreadsOption<StatsOptions>("the statistics, the fits and the permutations"),
                             }),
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
    CheckMeasuresAndTest(Stats, Read);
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
