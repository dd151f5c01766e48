// The options of "stats": the table's layout, the measures and their
// parameters, the permutation test, and the options every command shares.
#include <algorithm>

#include "cli/CliOptions.h"
#include "cli/CommonOptions.h"
#include "run/AnalysisChecks.h"
#include "run/AnalysisNames.h"
#include "cli/StatsWords.h"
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
    // Makes room for at least two groups and never shrinks. If --given comes first, the size
    // becomes max(0, max(2, 3)) = 3, and a later --x keeps it at max(3, max(2, 1)) = 3; --x alone
    // gives 2, with the second group empty until --y fills it.
    O.Columns.resize(std::max<std::size_t>(O.Columns.size(), std::max<std::size_t>(2, Group + 1)));
    // The option's name is kept beside its list, so that the group still tells which option it
    // came from.
    O.Columns[Group] = {Option, List};
}

// A comma list of measures by their names (run/AnalysisNames.h); "both" is
// distance and similarity.
void SetMeasures(StatsOptions& O, const std::string& List) {
    // Clears every measure first, so the list replaces the default instead of adding to it:
    // "--measure partial" must not also compute distance and similarity.
    for (const MeasureName& M : MeasureNames) Asks(O.Analysis, M.Which) = false;
    std::size_t From = 0;
    while (true) {
        const std::size_t Comma = List.find(',', From);
        // For "distance,partial" the first pass takes 8 characters from 0 and the second starts at
        // 9. There Comma is npos, the length is huge, and substr cuts it at the end of the list.
        // After a trailing comma From equals the list's size, which substr still accepts, and the
        // name is empty.
        const std::string Name = List.substr(From, Comma - From);
        const std::optional<Measure> Named = MeasureNamed(Name);
        if (Named) {
            Asks(O.Analysis, *Named) = true;
        } else if (Name == "both") {
            // Adds to what the list has already chosen, so "both,partial" asks for three measures.
            O.Analysis.Distance = O.Analysis.Similarity = true;
        } else {
            // The message takes its names from the table itself, so a new measure appears in it
            // without a change here; "both" is no entry of that table and is added by hand.
            std::vector<std::string> Names;
            for (const MeasureName& M : MeasureNames) Names.push_back(M.Name);
            Names.push_back("both");
            throw UsageError("--measure: \"" + Name + "\" is none of " + ListOf(Names, "and"));
        }
        if (Comma == std::string::npos) return;
        From = Comma + 1;
    }
}

// The handler of --test dereferences the answer of TestNamed without testing it, so every choice
// offered must be a name that function knows. Taking the choices from TestNames keeps the two in
// step.
std::vector<std::string> TestChoices() {
    std::vector<std::string> Names;
    for (const TestName& T : TestNames) Names.push_back(T.Name);
    return Names;
}

// Built on the first call and then shared by the parser and the help text, so that an option
// cannot be accepted without being described, or the reverse.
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
                                           // The option offers just these two words, so whatever
                                           // is not "omit" is "error".
                                           O.Reading.Missing = Rule == "omit" ? MissingRule::Omit : MissingRule::Error;
                                       }),
            FlagOption<StatsOptions>("--complex",
                                     "the coordinates are complex: each takes two columns, its real and then its "
                                     "imaginary part (P pairs for X, Q for Y)",
                                     [](StatsOptions& O) { O.Complex = true; }),
            NumberOption<StatsOptions>("--alpha", "A", "exponent of the similarity measure (default 2)",
                                       [](StatsOptions& O, Real Alpha) { O.Analysis.Alpha = Alpha; }),
            NumberOption<StatsOptions>("--sx", "S", "scale of X (default 1)",
                                       [](StatsOptions& O, Real SX) { O.Analysis.SX = SX; }),
            NumberOption<StatsOptions>("--sy", "S", "scale of Y (default 1)",
                                       [](StatsOptions& O, Real SY) { O.Analysis.SY = SY; }),
            FlagOption<StatsOptions>("--fit",
                                     "fit both scales, as the window's check box does, for any P and Q, real or "
                                     "complex; excludes --sx and --sy",
                                     [](StatsOptions& O) { O.Analysis.Fit = true; }),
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
                                     [](StatsOptions& O) { O.Analysis.Standardize = true; }),
            PermutationsOption<StatsOptions>(),
            ChoiceOption<StatsOptions>(
                "--test", "T", TestChoices(),
                "the test of independence: permutation (default) permutes Y's rows --permutations times, for "
                "every measure (distance and bias-corrected alone, one coordinate a side, beyond " +
                    std::to_string(MaxPermutationRows) +
                    " rows too); t (Szekely and Rizzo's distance correlation t-test) and chi-square (Shen, Panda "
                    "and Vogelstein's) give the bias-corrected measure's p-value without permutations, in seconds "
                    "for 10^6 rows",
                [](StatsOptions& O, const std::string& Name) { O.Analysis.Test = *TestNamed(Name); }),
            WholeOption<StatsOptions>("--seed", "K", 0, UINT32_MAX,
                                      "seed the permutation test with K ({range}) so that it repeats exactly; "
                                      "without it the clock seeds it",
                                      [](StatsOptions& O, std::uint32_t Seed) { O.Analysis.PermutationSeed = Seed; }),
            ThreadsOption<StatsOptions>("the statistics, the fits and the permutations"),
                             }),
        OutputOptionRows<StatsOptions>());
    return Rows;
}

}  // namespace

// The handlers in the table see one option at a time; the rules that join several options are
// checked here, once all have been read. The checks run in a fixed order and the first that fails
// throws, so their order decides which message a user with several mistakes gets to see.
StatsOptions ParseStatsOptions(const std::vector<std::string>& Args) {
    const Parsed<StatsOptions> Read = ParseArguments(Table(), Args);
    StatsOptions Stats = Read.Values;
    Stats.File = OneOperand(Read.Operands, "FILE");
    AnalysisAsked Asked;
    Asked.Options = Stats.Analysis;
    Asked.Complex = Stats.Complex;
    Asked.Given = Read.Has("--given");
    // Asks whether the options were typed, which their values cannot tell: "--sx 1" equals the
    // default, yet together with --fit it is still a contradiction.
    Asked.ScalesGiven = Read.Has("--sx") || Read.Has("--sy");
    Asked.TestGiven = Read.Has("--test");
    // At most one fault is found here, and it is only thrown when one of the Refuse calls below
    // reaches it.
    const std::optional<AnalysisFault> Fault = AnalysisFaultOf(Asked);
    // The faults of the analysis in their order, the tool's own checks of
    // the outputs and the columns between them.
    const auto Refuse = [&](AnalysisFault Last) {
        // Compares by the order in which AnalysisFault declares its values, with Last included. A
        // fault declared after SeedWithoutPermutations and no later than ZWithoutPartial passes
        // the first call and is thrown by the second, after the checks of outputs and columns.
        // Moving an enumerator therefore changes which message wins.
        if (Fault && *Fault <= Last) throw UsageError(FaultText(*Fault, Stats.Analysis));
    };
    Refuse(AnalysisFault::SeedWithoutPermutations);
    CheckOutputOptions(Stats.Output, Stats.Plot, Read.Has("--plot-size"));
    // True when exactly one of the two is given. Past this line --x stands for both, which is why
    // the checks below ask for --x alone.
    if (Read.Has("--x") != Read.Has("--y")) throw UsageError("--x and --y choose the columns together; give both");
    if (Read.Has("--x") && (Read.Has("--p") || Read.Has("--q")))
        throw UsageError("--x and --y choose the columns; they exclude --p and --q");
    // Only a comma chosen explicitly as the delimiter clashes here; other settings of the
    // delimiter pass this check.
    if (Stats.Reading.Decimal == ',' && Stats.Reading.Split == Delimiter::Comma)
        throw UsageError("--decimal , reads commas as decimal separators; they cannot also separate cells");
    Refuse(AnalysisFault::ZWithoutPartial);
    // Reached only when --x and --y are both given or both absent, so a missing --x means that X
    // and Y were not chosen by columns at all.
    if (Asked.Given && !Read.Has("--x"))
        throw UsageError("--given names Z's columns; name X's and Y's with --x and --y too, instead of --p and --q");
    // The last of the three calls: a fault declared after PermutationsNeeded would get past all of
    // them, so a new enumerator placed there needs a call of its own.
    Refuse(AnalysisFault::PermutationsNeeded);
    // Catches a wrong --p or --q before the table is read. With --x and --y those two keep their
    // defaults, and StatsPlot::TableRead checks the real numbers of columns later.
    CheckPlotLayout(Stats.Plot, Stats.P, Stats.Q, Stats.Complex);
    return Stats;
}

void CheckPlotLayout(const PlotOptions& Plot, int P, int Q, bool Complex) {
    // Real data may have one or two coordinates in Y, complex data only one: P = 1 with Q = 2 is
    // shown without --complex and refused with it. Q needs no lower bound here, as --q starts at
    // 1.
    const bool Shown = Complex ? P == 1 && Q == 1 : P == 1 && Q <= 2;
    // Without a plot file each layout passes, so callers need not ask first whether a plot is
    // wanted.
    if (!Plot.File.empty() && !Shown)
        throw UsageError("--plot shows --p 1 with --q 1 or 2, or --complex with --p 1 --q 1");
}

std::string StatsOptionsHelp() { return OptionsHelp(Table()); }

}  // namespace parvelin
