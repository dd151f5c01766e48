#include "cli/StatsCommand.h"

#include <cmath>
#include <optional>
#include <utility>

#include "core/Counted.h"
#include "run/Analysis.h"
#include "run/NumberText.h"
#include "run/Quantity.h"
#include "cli/CommandLine.h"
#include "stats/BiasCorrected.h"
#include "stats/Centring.h"
#include "table/CellText.h"
#include "table/SampleColumns.h"

namespace parvelin {
namespace {

void CheckColumns(const StatsOptions& Options, const SampleTable& Table) {
    const int PerCoordinate = Options.Complex ? 2 : 1;
    const int Needed = PerCoordinate * (Options.P + Options.Q) + Options.G;
    if (Table.Columns >= Needed) return;
    std::string Asked = "--p " + std::to_string(Options.P) + " --q " + std::to_string(Options.Q);
    if (Options.Complex) Asked += " --complex (a real and an imaginary column per coordinate)";
    throw TableFormatError(VisibleName(Options.File) + ": " + Counted(Table.FileColumns, "column") + ", but " + Asked +
                           " needs " + std::to_string(Needed));
}

// Columns 1..P of the table are X, the next Q are Y and the G after them Z;
// complex coordinates
// take a real and an imaginary column each, X the first 2P columns and Y the
// next 2Q. The table is given up once split: a large one would otherwise be
// held twice while the statistics run.
RunSample SampleOf(const StatsOptions& Options, SampleTable Table) {
    RunSample Sample;
    Sample.Complex = Options.Complex;
    if (!Options.Complex) {
        Sample.X = TableColumns(Table, 1, Options.P, 1);
        Sample.Y = TableColumns(Table, Options.P + 1, Options.Q, 1);
        if (Options.G > 0) Sample.Z = TableColumns(Table, Options.P + Options.Q + 1, Options.G, 1);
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
    Analysis.BiasCorrected = Options.BiasCorrected;
    Analysis.Partial = Options.Partial;
    Analysis.Test = Options.Test;
    Analysis.Alpha = Options.Alpha;
    Analysis.SX = Options.SX;
    Analysis.SY = Options.SY;
    Analysis.Fit = Options.Fit;
    Analysis.Standardize = Options.Standardize;
    Analysis.Permutations = Options.Permutations;
    Analysis.PermutationSeed = Options.Seed;
    return Analysis;
}

// Why a measure is 0 by the variance guard although the side is not
// constant, in the terms the user can change: few rows, the exponent, the
// units against the scale.
std::string NoteOf(const GuardedVariance& Guarded, const StatsOptions& Options, int Rows) {
    const std::string Name = Guarded.Side == 0 ? "X" : "Y";
    const std::string Scale = Guarded.Side == 0 ? "--sx" : "--sy";
    const char* Variance = Guarded.Similarity             ? "similarity"
                           : Guarded.StandardizedVariance ? "bias-corrected distance"
                                                          : "distance";
    const std::string Relative =
        Guarded.StandardizedVariance ? " (" + RealToStr(EPS, ".") + " times the square of its mean distance)" : "";
    const std::string Said = std::string(QuantityName(Guarded.What)) + " is 0 because the " + Variance +
                             " variance of " + Name + ", " + RealToStr(Guarded.Variance, ".") +
                             ", is below the threshold " + RealToStr(Guarded.Threshold, ".") + Relative +
                             ", although " + Name + " is not constant: ";
    const std::string SmallUnits =
        "its units are probably too small; --standardize divides each coordinate by its standard deviation first";
    if (Guarded.StandardizedVariance) {
        const Real Standardized = *Guarded.StandardizedVariance;
        if (Standardized <= 0 || Standardized < *Guarded.StandardizedThreshold)
            return Said + "its distances are nearly sums of one length per observation (as when all its "
                          "observations but one are equal), which the U-centring removes whatever the units";
        return Said + "its coordinates' units lie so far apart that the largest hide the rest; --standardize "
                      "divides each coordinate by its standard deviation first";
    }
    if (!Guarded.Similarity) {
        if (Options.Standardize) return Said + "nearly all of its observations are equal";
        return Said + SmallUnits;
    }
    if (Rows < 4)
        return Said + "the similarity measure's centring leaves nothing to compare with fewer than 4 observations";
    if (Options.Alpha == 0) return Said + "with --alpha 0 every pair of observations is nearly equally similar";
    const Real SideScale = Guarded.FittedScale ? *Guarded.FittedScale : Guarded.Side == 0 ? Options.SX : Options.SY;
    const bool Small = SideScale > 0 && Options.Alpha * std::log(Guarded.Spread) < std::log(SideScale);
    if (Guarded.FittedScale)
        return Said + "its distances are far " + (Small ? "below" : "above") + " the fitted scale " +
               Scale.substr(2) + " = " + RealToStr(SideScale, ".") +
               (Small ? ", so every similarity is nearly 1" : ", so nearly every similarity is 0") +
               "; the fit found no scale at which X and Y depend on each other, as for independent samples";
    if (Small)
        return Said + "its distances are far below the scale, so every similarity is nearly 1; " +
               (Options.Standardize ? "" : "its units are probably too small; --standardize divides each "
                                           "coordinate by its standard deviation first, or ") +
               "a smaller " + Scale + " or --fit finds a scale that tells its observations apart";
    return Said + "its distances are far above the scale, so nearly every similarity is 0; a larger " + Scale +
           (Options.Standardize ? "" : ", --standardize") + " or --fit finds a scale that tells its observations apart";
}

// The partial measure's 0 by its definition, which no option changes.
std::string NoteOf(const ExplainedByZ& Explained) {
    const std::string Name = Explained.Side == 0 ? "X" : "Y";
    const std::string Pair = Explained.Side == 0 ? "xz" : "yz";
    return std::string(QuantityName(Quantity::PartialDistCorr)) + " is 0 by its definition: Z explains " + Name +
           " entirely (R*" + Pair + " = " + RealToStr(Explained.Correlation, ".") +
           "), so the denominator (1 − R*xz²)(1 − R*yz²) vanishes";
}

// The refusals that need the table's size and layout, before anything runs.
// The rows a table gave, counting those left out: "5 rows, 2 of them left out
// for a missing value".
std::string RowsOf(const SampleTable& Table) {
    const long long Read = Table.Rows + Table.RowsOmitted;
    if (Table.RowsOmitted == 0) return Counted(Read, "row");
    return Counted(Read, "row") + ", " + std::to_string(Table.RowsOmitted) + " of them left out for a missing value";
}

void CheckSampleForMeasures(const StatsOptions& Options, const SampleTable& Table) {
    const bool NeedsFour = Options.BiasCorrected || Options.Partial;
    if (NeedsFour && Table.Rows < BiasCorrectedMinimumN)
        throw UsageError(VisibleName(Options.File) + " has " + RowsOf(Table) + "; --measure " +
                         (Options.BiasCorrected ? "bias-corrected" : "partial") + " needs at least " +
                         std::to_string(BiasCorrectedMinimumN) + ": give a table of more rows");
}

const char* TestName(IndependenceTest Test) { return Test == IndependenceTest::T ? "t" : "chi-square"; }

// How each measure is computed, as a JSON object keyed by the measures'
// names in --measure, in the order of the results.
std::string MethodsOf(const AnalysisRecord& Record) {
    const std::pair<const char*, const std::optional<StatisticMethod>&> Measures[] = {
        {"distance", Record.DistanceMethod},
        {"bias-corrected", Record.BiasCorrectedMethod},
        {"partial", Record.PartialMethod},
        {"similarity", Record.SimilarityMethod}};
    std::string Members;
    for (const auto& [Name, Method] : Measures) {
        if (!Method) continue;
        if (!Members.empty()) Members += ", ";
        Members += "\"" + std::string(Name) + "\": \"" + MethodName(*Method) + "\"";
    }
    return "{" + Members + "}";
}

}  // namespace

ColumnRequest StatsColumns(const StatsOptions& Options) {
    ColumnRequest Request;
    Request.Groups = Options.Columns;
    if (Request.Groups.empty()) Request.Leading = (Options.Complex ? 2 : 1) * (Options.P + Options.Q);
    return Request;
}

StatsOptions WithTableLayout(StatsOptions Options, const SampleTable& Table) {
    if (Options.Columns.empty()) return Options;
    const int PerCoordinate = Options.Complex ? 2 : 1;
    for (std::size_t G = 0; G < Options.Columns.size(); ++G)
        if (Table.GroupWidths[G] % PerCoordinate != 0)
            throw UsageError(Options.Columns[G].Option + ": " + Counted(Table.GroupWidths[G], "column") +
                             ", but --complex takes a real and an imaginary column per coordinate");
    Options.P = Table.GroupWidths[0] / PerCoordinate;
    Options.Q = Table.GroupWidths[1] / PerCoordinate;
    if (Table.GroupWidths.size() > 2) Options.G = Table.GroupWidths[2];
    CheckPlotLayout(Options);
    return Options;
}

Report TableStatistics(const StatsOptions& Options, SampleTable Table, CommandWatch& Watch) {
    CheckColumns(Options, Table);
    CheckSampleForMeasures(Options, Table);
    if (PermutationTestTooLarge(AnalysisOf(Options), {Table.Rows, Options.P, Options.Q, Options.Complex}))
        throw UsageError("--permutations: " + VisibleName(Options.File) + " has " + RowsOf(Table) + "; a permutation test keeps N×N matrices in memory and takes at most " +
                         std::to_string(MaxPermutationRows));
    Report Out;
    Out.About = {{"command", JsonString("stats")},
                 {"file", JsonString(Options.File)},
                 {"N", std::to_string(Table.Rows)},
                 {"P", std::to_string(Options.P)},
                 {"Q", std::to_string(Options.Q)},
                 {"complex", Options.Complex ? "true" : "false"}};
    if (Table.GuessedHeader.Line > 0)
        Out.Notes.push_back("line " + std::to_string(Table.GuessedHeader.Line) + " of " + VisibleName(Options.File) +
                            " is read as a header of column names, since " + QuotedCell(Table.GuessedHeader.Name) +
                            " is not a number; --header yes takes it without this note");
    if (Options.Reading.Missing == MissingRule::Omit) {
        Out.About.push_back({"rowsUsed", std::to_string(Table.Rows)});
        Out.About.push_back({"rowsOmitted", std::to_string(Table.RowsOmitted)});
        if (Table.RowsOmitted > 0)
            Out.Notes.push_back(Counted(Table.RowsOmitted, "row") + " with a missing value left out, " +
                                std::to_string(Table.Rows) + " used");
    }
    Out.InputFlags.push_back({"standardize", Options.Standardize ? "true" : "false"});
    Out.Inputs.push_back({QuantityName(Quantity::Alpha), Options.Alpha});
    if (!Options.Fit) {
        Out.Inputs.push_back({QuantityName(Quantity::SX), Options.SX});
        Out.Inputs.push_back({QuantityName(Quantity::SY), Options.SY});
    }
    const int Rows = Table.Rows;
    WorkerPool Pool(Options.Threads);
    Engine E(AnalysisPath(Rows), Pool);
    RunSample Sample = SampleOf(Options, std::move(Table));
    const AnalysisRecord Record = AnalyzeSample(std::move(Sample), AnalysisOf(Options), E, Watch);
    Out.About.push_back({"method", MethodsOf(Record)});
    AddResults(Record.Results, Record.Fit, Out);
    if (Record.Permutations) AddPermutations(*Record.Permutations, Out);
    if (Record.TestPValue) {
        Out.About.push_back({"test", JsonString(TestName(Options.Test))});
        Out.PValues.push_back({QuantityName(Record.TestPValue->What), Record.TestPValue->Value});
    }
    for (const GuardedVariance& Guarded : Record.Guarded) Out.Notes.push_back(NoteOf(Guarded, Options, Rows));
    for (const ExplainedByZ& Explained : Record.Explained) Out.Notes.push_back(NoteOf(Explained));
    return Out;
}

}  // namespace parvelin
