// The options of "matrix": the columns, the measures and their test, the
// adjustment, the outputs, and the options every command shares.
#include <algorithm>

#include "cli/CommonOptions.h"
#include "cli/MatrixCommand.h"
#include "cli/ReadingOptions.h"
#include "dependence/DependenceNames.h"
#include "table/ColumnChoice.h"

namespace parvelin {
namespace {

// The order typed is kept, because Measures.front() is later taken as the first measure. An
// unknown name or a repeated one throws a UsageError, which ends the parse.
void SetMeasures(MatrixOptions& O, const std::string& List) {
    // Starting from nothing makes the typed list the whole list. "--measure pearson" yields
    // pearson alone, not pearson after a default.
    O.Request.Measures.clear();
    for (const std::string& Name : ListItems(List, "--measure")) {
        const std::optional<DependenceMeasure> Found = DependenceMeasureNamed(Name);
        if (!Found)
            throw UsageError("--measure: \"" + Name +
                             "\" is none of distance, bias-corrected, similarity, pearson "
                             "and spearman");
        // Compares the measure found, not its text, with those already taken:
        // "distance,pearson,distance" fails at its third item. A measure's position is its index
        // into each pair's values, so it must have just one.
        if (std::find(O.Request.Measures.begin(), O.Request.Measures.end(), *Found) != O.Request.Measures.end())
            throw UsageError("--measure: \"" + Name + "\" is listed twice");
        O.Request.Measures.push_back(*Found);
    }
}

// The answer counts only once the default measure is in place, so ParseMatrixOptions fills that in
// before anything here is asked.
bool Has(const MatrixOptions& O, DependenceMeasure Measure) {
    return std::find(O.Request.Measures.begin(), O.Request.Measures.end(), Measure) != O.Request.Measures.end();
}

// Holds the rules between options that a single row cannot check, since a row sees one value and
// the others may not be read yet. It changes nothing and throws at the first conflict. Read is
// needed besides O because a value typed and the same value left at its default look alike in O.
void CheckTest(const MatrixOptions& O, const Parsed<MatrixOptions>& Read) {
    const DependenceRequest& R = O.Request;
    const bool FromStatistic = R.Test != IndependenceTest::Permutation;
    // Both tests work from the bias-corrected value, so it must be among the measures. "--test t"
    // alone stops here, because the measures are then just distance.
    if (FromStatistic && !Has(O, DependenceMeasure::BiasCorrected))
        throw UsageError("--test " + std::string(R.Test == IndependenceTest::T ? "t" : "chi-square") +
                         " tests the bias-corrected distance correlation; add bias-corrected to --measure");
    // Zero stands for no permutations; the option's row accepts 1 at the least, so a positive
    // count was typed.
    if (FromStatistic && R.Permutations > 0)
        throw UsageError(
            "--test t and chi-square need no permutations; drop --permutations, or use --test "
            "permutation");
    // Refused only when --test was typed. Without it, no permutations simply means that no test
    // runs, which is a valid command.
    if (Read.Has("--test") && !FromStatistic && R.Permutations == 0)
        throw UsageError("--test permutation needs the number of permutations: add --permutations K");
    // Permutations beside t or chi-square were refused above, so --seed together with either of
    // those tests also ends here.
    if (R.Seed && R.Permutations == 0) throw UsageError("--seed seeds the permutation test; it needs --permutations");
    const bool Tests = FromStatistic || R.Permutations > 0;
    // Asks whether --adjust was typed, not what Adjust holds, so a plain command without tests
    // passes.
    if (Read.Has("--adjust") && !Tests)
        throw UsageError("--adjust adjusts the tests' p-values; add --test t or chi-square, or --permutations K");
    // Pearson and spearman get no p-values from permutations. "--measure pearson --permutations
    // 999" stops here, while "--measure pearson,distance" passes, as one measure that can be
    // tested is enough.
    if (R.Permutations > 0 && !Has(O, DependenceMeasure::Distance) && !Has(O, DependenceMeasure::BiasCorrected) &&
        !Has(O, DependenceMeasure::Similarity))
        throw UsageError(
            "--permutations tests the distance, bias-corrected and similarity measures; add one to "
            "--measure");
}

// The one table behind both parsing and help, built at the first call and kept until the program
// ends, so the reference returned stays valid.
const OptionTable<MatrixOptions>& Table() {
    // The order of the rows is the order of the help lines and also the order in which values are
    // read, whatever order they were typed in. A row's reader must therefore not rely on another
    // option's value.
    static const OptionTable<MatrixOptions> Rows = Joined<MatrixOptions>(
        Joined<MatrixOptions>(
            {
                TextOption<MatrixOptions>("--columns", "COLS",
                                          std::string("the columns to pair: ") + ColumnsHelp +
                                              "Default: every column whose first row holds a number (or a "
                                              "missing value), but those of --against",
                                          [](MatrixOptions& O, const std::string& List) {
                                              // An empty Columns later means that the option was
                                              // not given, so an empty text let through would
                                              // silently select every numeric column.
                                              if (List.empty())
                                                  throw UsageError("--columns: the list of columns is empty");
                                              // Kept as typed: no table has been read during
                                              // parsing, so the names cannot be looked up yet.
                                              O.Columns = List;
                                          }),
                TextOption<MatrixOptions>("--against", "COLS",
                                          "screening: every column of --columns against this group Y (one "
                                          "response, or several columns taken together), the columns ranked; "
                                          "as for --columns. Without it, every pair of the columns",
                                          [](MatrixOptions& O, const std::string& List) {
                                              // Likewise, an empty Against means no group. Letting
                                              // it through would turn a screening into a run over
                                              // every pair.
                                              if (List.empty())
                                                  throw UsageError("--against: the list of columns is empty");
                                              O.Against = List;
                                          }),
            },
            ReadingOptionRows<MatrixOptions>()),
        Joined<MatrixOptions>(
            {
                ChoiceOption<MatrixOptions>(
                    "--missing", "M", {"error", "omit", "pairwise"},
                    "error (default): a missing value in a column used stops the command; omit: rows with one "
                    "in any column used are left out, and standard error says how many; pairwise: each pair "
                    "takes the rows where both of its columns are present, and reports its N",
                    [](MatrixOptions& O, const std::string& Rule) {
                        // One word sets two fields that have to agree. Pairwise needs the missing
                        // values kept at reading, since which rows drop out differs from pair to
                        // pair; omit and error settle the matter for the whole table.
                        O.Pairwise = Rule == "pairwise";
                        // ChoiceOption has already refused other words, so the last branch is
                        // reached by "error" alone. A word added to the list needs its own branch
                        // here, or it would act as "error".
                        O.Reading.Missing = Rule == "omit"       ? MissingRule::Omit
                                            : Rule == "pairwise" ? MissingRule::Keep
                                                                 : MissingRule::Error;
                    }),
                TextOption<MatrixOptions>(
                    "--measure", "LIST",
                    "comma list of the measures of each pair, the first ranking the pairs where no test ran and "
                    "ordering the heatmap: distance (default; the squared distance correlation), bias-corrected "
                    "(its unbiased version R*, at least 4 rows), similarity, and the references pearson "
                    "(Pearson's r) and spearman (Spearman's rank correlation), which see linear and monotone "
                    "dependence only. Each pair's values are those of stats FILE --x COL --y COL",
                    [](MatrixOptions& O, const std::string& List) { SetMeasures(O, List); }),
                NumberOption<MatrixOptions>("--alpha", "A", "exponent of the similarity measure (default 2)",
                                            [](MatrixOptions& O, Real Alpha) { O.Request.Alpha = Alpha; }),
                NumberOption<MatrixOptions>("--sx", "S", "scale of X, the first column of a pair (default 1)",
                                            [](MatrixOptions& O, Real SX) { O.Request.SX = SX; }),
                NumberOption<MatrixOptions>("--sy", "S", "scale of Y, the second column or the group (default 1)",
                                            [](MatrixOptions& O, Real SY) { O.Request.SY = SY; }),
                FlagOption<MatrixOptions>("--standardize",
                                          "divide each column of a pair by its standard deviation first, as "
                                          "stats --standardize does",
                                          [](MatrixOptions& O) { O.Request.Standardize = true; }),
                WholeOption<MatrixOptions>(
                    "--permutations", "K", 1, MaxPermutations,
                    "test each pair: K random orders of Y's rows against X ({range}) give the distance, "
                    "bias-corrected and similarity measures p-values, as stats --permutations does",
                    [](MatrixOptions& O, std::uint32_t K) { O.Request.Permutations = K; }),
                ChoiceOption<MatrixOptions>(
                    "--test", "T", {"permutation", "t", "chi-square"},
                    "the test of independence of each pair: permutation (default, with --permutations), or t "
                    "and chi-square, which give the bias-corrected measure's p-value without permutations",
                    [](MatrixOptions& O, const std::string& Name) {
                        // The last branch stands for "permutation", the only word left after the
                        // check of the choices.
                        O.Request.Test = Name == "t"            ? IndependenceTest::T
                                         : Name == "chi-square" ? IndependenceTest::ChiSquare
                                                                : IndependenceTest::Permutation;
                    }),
                WholeOption<MatrixOptions>("--seed", "K", 0, UINT32_MAX,
                                           "seed the permutation tests with K ({range}): every pair's test is "
                                           "then that of stats --seed K; without it one seed from the clock "
                                           "serves every pair",
                                           [](MatrixOptions& O, std::uint32_t Seed) { O.Request.Seed = Seed; }),
                ChoiceOption<MatrixOptions>(
                    "--adjust", "M", {"bh", "by", "holm", "bonferroni", "none"},
                    "how each p-value is adjusted for the number of pairs tested, as R's p.adjust does: bh "
                    "(default; Benjamini and Hochberg's false discovery rate), by (Benjamini and Yekutieli's, "
                    "under any dependence), holm, bonferroni, or none",
                    [](MatrixOptions& O, const std::string& Name) {
                        // The fallback would come into play only if the list of words above held
                        // one that AdjustmentNamed does not know. Keep the two in step, or such a
                        // word would quietly be treated as bh.
                        O.Request.Adjust = AdjustmentNamed(Name).value_or(Adjustment::BH);
                    }),
                WholeOption<MatrixOptions>("--top", "K", 1, UINT32_MAX,
                                           "report only the K best-ranked pairs ({range}); default every pair",
                                           [](MatrixOptions& O, std::uint32_t K) {
                                               // Top is an int while the option accepts the full
                                               // unsigned range, so the value is capped before the
                                               // cast: 3000000000 becomes 2147483647. Uncapped it
                                               // could turn negative, which the report treats as no
                                               // limit.
                                               O.Top = static_cast<int>(std::min<std::uint32_t>(K, INT32_MAX));
                                           }),
                TextOption<MatrixOptions>("--out", "FILE",
                                          "also write every pair as a CSV row to FILE, in the pairs' order as they "
                                          "finish (an interrupted command leaves its complete rows, without the "
                                          "adjusted p-values, which need every pair)",
                                          [](MatrixOptions& O, const std::string& File) { O.Out = File; }),
                TextOption<MatrixOptions>("--matrix-out", "FILE",
                                          "also write the first measure as a square CSV matrix (against a group: "
                                          "one value per column) to FILE",
                                          [](MatrixOptions& O, const std::string& File) { O.MatrixOut = File; }),
                ChoiceOption<MatrixOptions>(
                    "--plot-kind", "K", {"heatmap", "horseshoe"},
                    "what --plot draws: heatmap (default), the first measure's matrix with the columns in the "
                    "clustering's order, a colour bar and the pairs of q < 0.05 marked (against a group, the "
                    "top columns ranked as bars); horseshoe: each pair's first measure against its |pearson|",
                    [](MatrixOptions& O, const std::string& Kind) {
                        // Stores the kind only. Whether --plot and pearson go with it is checked
                        // after the whole table has been read.
                        O.PlotKind = Kind == "horseshoe" ? MatrixPlotKind::Horseshoe : MatrixPlotKind::Heatmap;
                    }),
                ThreadsOption<MatrixOptions>("the pairs"),
            },
            OutputOptionRows<MatrixOptions>()));
    return Rows;
}

}  // namespace

// Works in a fixed order: the table reads each value, then the default measure is filled in, then
// the options are checked against each other. A UsageError leaves at the first problem, so a
// record returned has one file and at least one measure.
MatrixOptions ParseMatrixOptions(const std::vector<std::string>& Args) {
    const Parsed<MatrixOptions> Read = ParseArguments(Table(), Args);
    MatrixOptions O = Read.Values;
    O.File = OneOperand(Read.Operands, "FILE");
    // Has to come before the checks: CheckTest searches this list, and front() below is undefined
    // on an empty one.
    if (O.Request.Measures.empty()) O.Request.Measures = {DependenceMeasure::Distance};
    // With both, "1,5" could be one number or two cells. Only a comma delimiter set in the options
    // is caught here; what the file itself holds is not known yet.
    if (O.Reading.Decimal == ',' && O.Reading.Split == Delimiter::Comma)
        throw UsageError("--decimal , reads commas as decimal separators; they cannot also separate cells");
    CheckTest(O, Read);
    CheckOutputOptions(O.Output, O.Plot, Read.Has("--plot-size"));
    // The plot needs each pair's pearson value, and only measures in the request are computed.
    if (O.PlotKind == MatrixPlotKind::Horseshoe && !Has(O, DependenceMeasure::Pearson))
        throw UsageError("--plot-kind horseshoe plots the first measure against |pearson|; add pearson to --measure");
    // Heatmap is also the default, so the value cannot tell whether the option was used.
    // "--plot-kind heatmap" without --plot is refused too.
    if (Read.Has("--plot-kind") && O.Plot.File.empty())
        throw UsageError("--plot-kind chooses what --plot draws; add --plot FILE");
    const DependenceMeasure First = O.Request.Measures.front();
    // Pearson would be plotted against its own absolute value. "--measure pearson,distance" stops
    // here, "--measure distance,pearson" passes.
    if (O.PlotKind == MatrixPlotKind::Horseshoe && First == DependenceMeasure::Pearson)
        throw UsageError("--plot-kind horseshoe plots the first measure against |pearson|; list another first");
    return O;
}

// Needs no arguments and runs no checks, so help can be printed without a valid command.
std::string MatrixOptionsHelp() { return OptionsHelp(Table()); }

}  // namespace parvelin
