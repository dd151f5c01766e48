// The options of "study": the noise levels, the repetitions, the test, the
// sample size, the measures and their parameters, and the outputs.
#include <algorithm>

#include "run/NoiseLevels.h"
#include "run/ThreadCount.h"
#include "cli/CliOptions.h"
#include "cli/CommonOptions.h"

namespace parvelin {
namespace {

// Reads a comma list of measures and keeps the order of first mention: "similarity,both" gives
// similarity, then distance. The order matters to whoever reads the list later, so it is not
// sorted.
std::vector<StudyMeasure> MeasuresNamed(const std::string& List) {
    std::vector<StudyMeasure> Measures;
    // A measure named twice, outright or through "both", is kept once; otherwise the study would
    // be asked for the same measure twice.
    const auto Add = [&](StudyMeasure M) {
        if (std::find(Measures.begin(), Measures.end(), M) == Measures.end()) Measures.push_back(M);
    };
    std::size_t At = 0;
    // Each turn takes one word, and the turn that finds no further comma returns. For
    // "distance,both" the first word ends at 8, At becomes 9, and the second word runs to the end
    // of the list.
    for (;;) {
        const std::size_t End = List.find(',', At);
        const std::string Word = List.substr(At, End == std::string::npos ? std::string::npos : End - At);
        // "both" passes this test and the next, so it adds distance before similarity.
        if (Word == "distance" || Word == "both") Add(StudyMeasure::Distance);
        if (Word == "similarity" || Word == "both") Add(StudyMeasure::Similarity);
        // Words are compared exactly, so a capital or a blank after the comma is refused. So is an
        // empty word: "distance," leaves At at the end of the list, where substr still gives an
        // empty string instead of throwing.
        if (Word != "distance" && Word != "similarity" && Word != "both")
            throw UsageError("--measure: \"" + Word + "\" is none of distance, similarity and both");
        if (End == std::string::npos) return Measures;
        // Reached only when a comma was found, so End is a real position here and adding 1 cannot
        // wrap around.
        At = End + 1;
    }
}

// The one list of the options, used both to parse the arguments and to print the help, so an
// option added here appears in both. Each setter stores or checks its own option alone; rules
// between options belong in ParseStudyOptions, because the setters cannot know what is still to
// come.
const OptionTable<StudyOptions>& Table() {
    // Built at the first call and kept until the program ends, which makes it sound to return a
    // reference to it.
    static const OptionTable<StudyOptions> Rows = {
        TextOption<StudyOptions>("--noise", "LIST",
                                 "the noise amplitudes, a comma list (0,0.25,0.5) or a range FROM:TO:STEP (0:1:0.25, "
                                 "TO included); at most " + std::to_string(MaxNoiseLevels) + " levels; required",
                                 [](StudyOptions& O, const std::string& Text) {
                                     try {
                                         O.Request.Noise = ParseNoiseLevels(Text);
                                     } catch (const BadNoiseLevels& Error) {
                                         // Turns the parser's own exception into a usage error,
                                         // the kind the other setters throw. Two dashes go before
                                         // the text, so a message that opens with the word "noise"
                                         // reads as being about --noise.
                                         throw UsageError(std::string("--") + Error.what());
                                     }
                                 }),
        WholeOption<StudyOptions>("--reps", "R", 1, MaxRepetitions,
                                  "repetitions per noise level ({range}), each a fresh sample; required",
                                  [](StudyOptions& O, std::uint32_t R) { O.Request.Repetitions = static_cast<int>(R); }),
        WholeOption<StudyOptions>("--permutations", "K", 1, MaxPermutations,
                                  "permutations of each repetition's test of independence ({range}); required",
                                  [](StudyOptions& O, std::uint32_t K) { O.Request.Permutations = K; }),
        WholeOption<StudyOptions>("--n", "N", MinStudyN, MaxN,
                                  "the sample size ({range}; default the run's): the X-shape takes N rounded down "
                                  "to an even number, the paraboloid and the complex maps the square of the grid "
                                  "they build, round(sqrt(N))^2, at most 44^2~=~1936",
                                  [](StudyOptions& O, std::uint32_t N) { O.Request.N = static_cast<int>(N); }),
        WholeOption<StudyOptions>("--seed", "S", 0, UINT32_MAX,
                                  "seed the study with S ({range}) so that it repeats exactly, whatever the number "
                                  "of threads; without it the clock seeds it and the output names the seed",
                                  [](StudyOptions& O, std::uint32_t Seed) { O.Seed = Seed; }),
        NumberOption<StudyOptions>("--significance", "A",
                                   "a repetition detects the dependence when its p-value is at most A (between 0 "
                                   "and 1, default 0.05)",
                                   [](StudyOptions& O, Real A) {
                                       // Written as a negated range so that a NaN is refused too:
                                       // both comparisons are false for it. The ends are excluded
                                       // as well; StudyCommand divides by the significance, so it
                                       // must not be 0.
                                       if (!(A > 0 && A < 1))
                                           throw UsageError("--significance: the level must lie between 0 and 1");
                                       O.Request.Significance = A;
                                   }),
        TextOption<StudyOptions>("--measure", "LIST",
                                 "distance, similarity or both, or a comma list of them (default "
                                 "distance,similarity)",
                                 [](StudyOptions& O, const std::string& List) {
                                     // Replaces the default list instead of adding to it, so
                                     // "--measure distance" leaves similarity out.
                                     O.Request.Measures = MeasuresNamed(List);
                                 }),
        NumberOption<StudyOptions>("--alpha", "A", "exponent of the similarity measure (default 2)",
                                   [](StudyOptions& O, Real Alpha) { O.Request.Alpha = Alpha; }),
        NumberOption<StudyOptions>("--sx", "S", "scale of X (default 1)",
                                   [](StudyOptions& O, Real SX) { O.Request.SX = SX; }),
        NumberOption<StudyOptions>("--sy", "S", "scale of Y (default 1)",
                                   [](StudyOptions& O, Real SY) { O.Request.SY = SY; }),
        FlagOption<StudyOptions>("--fit",
                                 "fit both scales in every repetition and every permutation, as stats --fit "
                                 "--permutations does; excludes --sx and --sy",
                                 [](StudyOptions& O) { O.Request.Fit = true; }),
        ChoiceOption<StudyOptions>("--format", "F", {"text", "json"},
                                   "text (default): a table, one line per noise level; json: one JSON object, every "
                                   "number a decimal string of 21 significant digits",
                                   [](StudyOptions& O, const std::string& Format) {
                                       // The row admits only "text" and "json", so whatever is not
                                       // json here is text.
                                       O.Output.Format = Format == "json" ? OutputFormat::Json : OutputFormat::Text;
                                   }),
        TextOption<StudyOptions>("--out", "FILE",
                                 "also write one CSV row per repetition and measure (noise, repetition, measure, "
                                 "value, pValue) as the repetitions finish; Ctrl-C leaves the rows written so far "
                                 "complete",
                                 [](StudyOptions& O, const std::string& File) {
                                     // An empty Out means elsewhere that no rows file was asked
                                     // for. Accepting an empty name would therefore drop the
                                     // option without a word.
                                     if (File.empty()) throw UsageError("--out: the file name is empty");
                                     O.Out = File;
                                 }),
        TextOption<StudyOptions>("--plot", "FILE",
                                 "also draw the power against the noise, one line per measure with its 95% "
                                 "interval as a band, above the mean value against the noise: PNG or SVG by the "
                                 "name's extension (.png or .svg); needs no display",
                                 [](StudyOptions& O, const std::string& File) { ReadPlotFile(O.Plot, File); }),
        TextOption<StudyOptions>("--plot-size", "WxH",
                                 "the plot's width and height in pixels, each " +
                                     RangeText(SmallestPlotSide, LargestPlotSide) + " (default 800x600)",
                                 [](StudyOptions& O, const std::string& Size) { ReadPlotSize(O.Plot, Size); }),
        FlagOption<StudyOptions>("--quiet",
                                 "no progress line on standard error (one is drawn only on a terminal, for work "
                                 "that takes more than a second)",
                                 [](StudyOptions& O) { O.Output.Quiet = true; }),
        WholeOption<StudyOptions>("--threads", "N", 1, static_cast<std::uint32_t>(MaxThreads),
                                  "threads that share the repetitions ({range}; default the number of cores); the "
                                  "results do not depend on it",
                                  [](StudyOptions& O, std::uint32_t T) { O.Threads = static_cast<int>(T); }),
    };
    return Rows;
}

}  // namespace

// Parses the arguments, then fills in what depends on the machine and checks the options against
// each other. These checks wait until everything has been read, so the order of the arguments does
// not matter.
StudyOptions ParseStudyOptions(const std::vector<std::string>& Args) {
    // Besides the values, the result remembers which options were given. The checks below need
    // that, since a default and the same value typed by the user look alike in the values.
    const Parsed<StudyOptions> Read = ParseArguments(Table(), Args);
    StudyOptions Study = Read.Values;
    // The shape is an operand, without an option name before it. It is stored as the index by
    // which RunTable is read when the study runs and is reported.
    Study.Request.Shape = ShapeNamed(OneOperand(Read.Operands, "SHAPE"));
    // Only the first absent option is reported, in this order: with none of the three given, the
    // message names --noise.
    for (const char* Required : {"--noise", "--reps", "--permutations"})
        if (!Read.Has(Required)) throw UsageError(std::string("study needs ") + Required);
    // Set here and not as a fixed default, because the number of cores is known only on the
    // machine that runs the study.
    if (!Read.Has("--threads")) Study.Threads = HardwareThreads();
    // Being given is what counts, not the value: "--sx 1 --fit" is refused although 1 is also the
    // default scale.
    if (Study.Request.Fit && (Read.Has("--sx") || Read.Has("--sy")))
        throw UsageError("--fit finds the scales itself; it excludes --sx and --sy");
    const auto& Measures = Study.Request.Measures;
    // Looks at the final list, so --fit alone passes with the default measures, and "--measure
    // distance" with --fit does not.
    if (Study.Request.Fit && std::find(Measures.begin(), Measures.end(), StudyMeasure::Similarity) == Measures.end())
        throw UsageError("--fit fits the similarity measure; --measure distance excludes it");
    // Study.Seed is left as it is, too: when it is empty, StudyCommand knows that it must take a
    // seed from the clock.
    if (Study.Seed) Study.Request.Seed = *Study.Seed;
    // The plot's size has a default, so the size alone cannot show whether the user asked for one;
    // that is passed on separately.
    CheckOutputOptions(Study.Output, Study.Plot, Read.Has("--plot-size"));
    return Study;
}

// Reads the same table as the parser, so the help lists just the options that are accepted.
std::string StudyOptionsHelp() { return OptionsHelp(Table()); }

}  // namespace parvelin
