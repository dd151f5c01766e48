#include "cli/StatsCommand.h"

#include "run/Analysis.h"
#include "run/NumberText.h"
#include "run/Quantity.h"
#include "cli/CommandLine.h"
#include "stats/Centring.h"

namespace parvelin {
namespace {

void CheckColumns(const StatsOptions& Options, const SampleTable& Table) {
    const int PerCoordinate = Options.Complex ? 2 : 1;
    const int Needed = PerCoordinate * (Options.P + Options.Q);
    if (Table.Columns >= Needed) return;
    std::string Asked = "--p " + std::to_string(Options.P) + " --q " + std::to_string(Options.Q);
    if (Options.Complex) Asked += " --complex (a real and an imaginary column per coordinate)";
    throw TableFormatError(Options.File + ": " + std::to_string(Table.Columns) + " columns, but " + Asked +
                           " needs " + std::to_string(Needed));
}

// Columns First, First + Step, ... of the table, Count of them.
SampleMatrix TableColumns(const SampleTable& Table, int First, int Count, int Step) {
    SampleMatrix M(Table.Rows, Count);
    for (int I = 1; I <= Table.Rows; ++I)
        for (int K = 1; K <= Count; ++K) M(I, K) = Table.At(I, First + (K - 1) * Step);
    return M;
}

// Columns 1..P of the table are X and the next Q are Y; complex coordinates
// take a real and an imaginary column each, X the first 2P columns and Y the
// next 2Q.
RunSample SampleOf(const StatsOptions& Options, const SampleTable& Table) {
    RunSample Sample;
    Sample.Complex = Options.Complex;
    if (!Options.Complex) {
        Sample.X = TableColumns(Table, 1, Options.P, 1);
        Sample.Y = TableColumns(Table, Options.P + 1, Options.Q, 1);
        return Sample;
    }
    const int YStart = 2 * Options.P + 1;
    Sample.XRe = TableColumns(Table, 1, Options.P, 2);
    Sample.XIm = TableColumns(Table, 2, Options.P, 2);
    Sample.YRe = TableColumns(Table, YStart, Options.Q, 2);
    Sample.YIm = TableColumns(Table, YStart + 1, Options.Q, 2);
    return Sample;
}

AnalysisOptions AnalysisOf(const StatsOptions& Options) {
    AnalysisOptions Analysis;
    Analysis.Distance = Options.Distance;
    Analysis.Similarity = Options.Similarity;
    Analysis.Alpha = Options.Alpha;
    Analysis.SX = Options.SX;
    Analysis.SY = Options.SY;
    Analysis.Fit = Options.Fit;
    Analysis.Standardize = Options.Standardize;
    Analysis.Permutations = Options.Permutations;
    Analysis.PermutationSeed = Options.Seed;
    return Analysis;
}

// A measure of 0 because a side's variance fell below the threshold, though
// the side's values differ: data in small units.
std::string NoteOf(const GuardedVariance& Guarded) {
    const std::string Name = Guarded.Side == 0 ? "X" : "Y";
    return std::string(QuantityName(Guarded.What)) + " is 0 because the " +
           (Guarded.Similarity ? "similarity" : "distance") + " variance of " + Name + ", " +
           RealToStr(Guarded.Variance, ".") + ", is below the threshold " + RealToStr(EPS, ".") + ", although " +
           Name + " is not constant: its units are probably too small; " +
           "--standardize divides each coordinate by its standard deviation first";
}

// How each measure is computed, as a JSON object.
std::string MethodsOf(const AnalysisRecord& Record) {
    std::string Members;
    if (Record.DistanceMethod) Members += "\"distance\": \"" + std::string(MethodName(*Record.DistanceMethod)) + "\"";
    if (Record.DistanceMethod && Record.SimilarityMethod) Members += ", ";
    if (Record.SimilarityMethod)
        Members += "\"similarity\": \"" + std::string(MethodName(*Record.SimilarityMethod)) + "\"";
    return "{" + Members + "}";
}

}  // namespace

Report TableStatistics(const StatsOptions& Options, const SampleTable& Table, CommandWatch& Watch) {
    CheckColumns(Options, Table);
    if (Options.Permutations > 0 && Table.Rows > MaxPermutationRows)
        throw UsageError("--permutations: " + Options.File + " has " + std::to_string(Table.Rows) +
                         " rows; a permutation test keeps N×N matrices in memory and takes at most " +
                         std::to_string(MaxPermutationRows));
    Report Out;
    Out.About = {{"command", JsonString("stats")},
                 {"file", JsonString(Options.File)},
                 {"N", std::to_string(Table.Rows)},
                 {"P", std::to_string(Options.P)},
                 {"Q", std::to_string(Options.Q)},
                 {"complex", Options.Complex ? "true" : "false"}};
    Out.InputFlags.push_back({"standardize", Options.Standardize ? "true" : "false"});
    Out.Inputs.push_back({QuantityName(Quantity::Alpha), Options.Alpha});
    if (!Options.Fit) {
        Out.Inputs.push_back({QuantityName(Quantity::SX), Options.SX});
        Out.Inputs.push_back({QuantityName(Quantity::SY), Options.SY});
    }
    Engine E(AnalysisPath(Table.Rows));
    const AnalysisRecord Record = AnalyzeSample(SampleOf(Options, Table), AnalysisOf(Options), E, Watch);
    Out.About.push_back({"method", MethodsOf(Record)});
    AddResults(Record.Results, Record.Fit, Out);
    if (Record.Permutations) AddPermutations(*Record.Permutations, Out);
    for (const GuardedVariance& Guarded : Record.Guarded) Out.Notes.push_back(NoteOf(Guarded));
    return Out;
}

}  // namespace parvelin
