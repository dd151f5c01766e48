// The options of "stats": the table's layout, the measures and their
// parameters, the permutation test, and the options every command shares.
#include "cli/CliOptions.h"
#include "cli/CommonOptions.h"

namespace parvelin {
namespace {

const OptionTable<StatsOptions>& Table() {
    static const OptionTable<StatsOptions> Rows = Joined<StatsOptions>(
        {
            WholeOption<StatsOptions>("--p", "P", 1, MaxV, "X is the first P columns ({range}, default 1)",
                                      [](StatsOptions& O, std::uint32_t P) { O.P = static_cast<int>(P); }),
            WholeOption<StatsOptions>("--q", "Q", 1, MaxV,
                                      "Y is the next Q columns ({range}, default 1); further columns are ignored",
                                      [](StatsOptions& O, std::uint32_t Q) { O.Q = static_cast<int>(Q); }),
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
    if (Stats.Fit && (Read.Has("--sx") || Read.Has("--sy")))
        throw UsageError("--fit finds the scales itself; it excludes --sx and --sy");
    if (Stats.Seed && Stats.Permutations == 0)
        throw UsageError("--seed seeds the permutation test; it needs --permutations");
    CheckOutputOptions(Stats.Output, Stats.Plot, Read.Has("--plot-size"));
    const bool Shown = Stats.Complex ? Stats.P == 1 && Stats.Q == 1 : Stats.P == 1 && Stats.Q <= 2;
    if (!Stats.Plot.File.empty() && !Shown)
        throw UsageError("--plot shows --p 1 with --q 1 or 2, or --complex with --p 1 --q 1");
    return Stats;
}

std::string StatsOptionsHelp() { return OptionsHelp(Table()); }

}  // namespace parvelin
