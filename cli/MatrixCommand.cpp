/*
 * Takes the matrix command from its arguments to its outputs. MatrixCommand parses the options,
 * reads the columns, checks that the measures and the test suit the table, and sets up the outputs
 * before ComputeDependence works through the pairs. Meanwhile MatrixWatch shows the progress and
 * appends each finished pair's row to --out. The complete record then gives the --matrix-out file,
 * the text or JSON, and the plot. The facts and the request are shared by reference, so they must
 * be filled before the computation and outlive it.
 */
#include "cli/MatrixCommand.h"

#include <memory>
#include <utility>

#include "run/OutputTarget.h"
#include "run/PermutationTests.h"
#include "run/ReplacingFile.h"
#include "core/Counted.h"
#include "cli/CommandLine.h"
#include "cli/CommandWatch.h"
#include "cli/MatrixReport.h"
#include "cli/PairRowsFile.h"
#include "cli/PlotTarget.h"
#include "plot/DependenceScene.h"
#include "table/CellText.h"
#include "table/TableErrors.h"
#include "table/TableReader.h"

namespace parvelin {
namespace {

// MatrixCommand reads the group widths back by position, the columns first and --against's second,
// so the groups are pushed in that order.
ColumnRequest MatrixColumns(const MatrixOptions& Options) {
    ColumnRequest Request;
    if (!Options.Columns.empty()) Request.Groups.push_back({"--columns", Options.Columns});
    if (!Options.Against.empty()) Request.Groups.push_back({"--against", Options.Against});
    Request.Numeric = Options.Columns.empty();
    return Request;
}

// The table's own names, or the columns' numbers in the file.
std::vector<std::string> NamesOf(const SampleTable& Table, int From, int Count) {
    std::vector<std::string> Names;
    for (int K = From; K < From + Count; ++K)
        Names.push_back(Table.Names.empty() ? std::to_string(Table.Sources[K]) : Table.Names[K]);
    return Names;
}

// Runs once the table is read, as it needs the widths, and before any output is set up. A table
// that cannot be paired is a TableFormatError; options that do not suit it are a UsageError.
void CheckLayout(const MatrixOptions& Options, const SampleTable& Table, int Columns, int Against) {
    const std::string File = VisibleName(Options.File);
    // Without --against a column needs another to pair with; with it a single column is enough.
    if (Against == 0 && Columns < 2)
        throw TableFormatError(File + ": " + Counted(Columns, "column") + " to pair" +
                               (Options.Columns.empty() ? " (of numbers)" : "") + "; the matrix needs at least 2");
    if (Against > 0 && Columns < 1)
        throw TableFormatError(File + ": no column to set against --against's" +
                               std::string(Options.Columns.empty() ? " (of numbers)" : ""));
    const DependenceRequest& Request = Options.Request;
    for (const DependenceMeasure M : Request.Measures)
        if (Against > 1 && (M == DependenceMeasure::Pearson || M == DependenceMeasure::Spearman))
            throw UsageError(std::string("--measure ") + (M == DependenceMeasure::Pearson ? "pearson" : "spearman") +
                             " takes one column a side, but --against names " + Counted(Against, "column"));
    const int Least = MinimumPairRows(Request);
    // With pairwise rows the table's total says nothing about one pair, so the check is left out
    // here, and short pairs are counted in Record.Skipped instead.
    if (!Options.Pairwise && Table.Rows < Least)
        throw UsageError(File + " has " + Counted(Table.Rows, "row") + "; --measure bias-corrected needs at least " +
                         std::to_string(Least) + ": give a table of more rows");
    AnalysisOptions Tested;
    // Both are cleared so that only a requested measure sets them; Pearson and Spearman set
    // nothing.
    Tested.Distance = Tested.Similarity = false;
    for (const DependenceMeasure M : Request.Measures) {
        Tested.Distance = Tested.Distance || M == DependenceMeasure::Distance;
        Tested.BiasCorrected = Tested.BiasCorrected || M == DependenceMeasure::BiasCorrected;
        Tested.Similarity = Tested.Similarity || M == DependenceMeasure::Similarity;
    }
    Tested.Test = Request.Test;
    Tested.Permutations = Request.Permutations;
    // Each pair has one column on one side and the whole --against group on the other; without a
    // group that side is one column, hence the 1 in place of 0.
    if (PermutationTestTooLarge(Tested, {Table.Rows, 1, std::max(Against, 1), false}))
        throw UsageError("--permutations: " + File + " has " + Counted(Table.Rows, "row") +
                         "; a permutation test of the similarity measure, or of more than one column a side, keeps "
                         "N×N matrices in memory and takes at most " +
                         std::to_string(MaxPermutationRows));
}

// The pairs' progress on the command's progress line, their rows to --out.
class MatrixWatch : public DependenceObserver {
public:
    // Rows is null without --out.
    MatrixWatch(ProgressBar& Bar, PairRowsFile* Rows, const MatrixFacts& Facts, const DependenceRequest& Request)
        : Bar(Bar), Rows(Rows), Facts(Facts), Request(Request) {}

    void PairFinished(const DependencePair& Pair, std::size_t Finished, std::size_t Pairs) override {
        // Rows are appended in the order the pairs are reported; at the end Close receives the
        // whole text in the record's order.
        if (Rows != nullptr) Rows->Append(PairCsvRow(Facts, Request, Pair));
        // The casts keep the fraction: 9 of 45 pairs gives 0.2, where whole division would give 0
        // until the last pair.
        Bar.Fraction(static_cast<double>(Finished) / static_cast<double>(Pairs),
                     "pairs " + std::to_string(Finished) + " of " + std::to_string(Pairs));
    }

private:
    ProgressBar& Bar;
    PairRowsFile* Rows;
    const MatrixFacts& Facts;
    const DependenceRequest& Request;
};

void WriteWhole(const std::string& Name, const std::string& Text) {
    try {
        // Commit comes last, so a write that throws never reaches it.
        ReplacingFile File(Name);
        File.Write(Text);
        File.Commit();
    } catch (const OutputError& Failure) {
        throw std::runtime_error("cannot write " + Name + ": " + Failure.what());
    }
}

void CheckDistinctOutputs(const MatrixOptions& Options) {
    const std::pair<const char*, const std::string*> Outputs[] = {
        {"--out", &Options.Out}, {"--matrix-out", &Options.MatrixOut}, {"--plot", &Options.Plot.File}};
    // Each two outputs are compared once. An empty name is an output not asked for, and two of
    // those must not count as the same file.
    for (std::size_t A = 0; A < 3; ++A)
        for (std::size_t B = A + 1; B < 3; ++B)
            if (!Outputs[A].second->empty() && !Outputs[B].second->empty() &&
                SameOutput(*Outputs[A].second, *Outputs[B].second))
                throw UsageError(std::string(Outputs[A].first) + " and " + Outputs[B].first + " name the same file, " +
                                 *Outputs[A].second + ": give each its own");
}

}  // namespace

void MatrixCommand(const std::vector<std::string>& Args, const ToolContext& Context, std::string& Err,
                   const std::function<void(const std::string&)>& Out) {
    MatrixOptions Options = ParseMatrixOptions(Args);
    // Clearing the names turns off every file at once, since each later step tests its name, or
    // the object made from it, before writing.
    if (!Context.WritesFiles) Options.Out = Options.MatrixOut = Options.Plot.File = "";
    CheckDistinctOutputs(Options);
    // Wrapped as a function so that ShareTable, when there is one, decides about calling it.
    const auto Read = [&] {
        return OpenTable(Options.File, Options.Reading, Context.Interrupt).Read(MatrixColumns(Options));
    };
    SampleTable Table = Context.ShareTable ? Context.ShareTable(Read) : Read();
    const int Columns = Table.GroupWidths[0];
    const int Against = Table.GroupWidths.size() > 1 ? Table.GroupWidths[1] : 0;
    CheckLayout(Options, Table, Columns, Against);
    // The processes of a job test every pair with rank 0's clock seed.
    if (Context.Shares && Options.Request.Test == IndependenceTest::Permutation &&
        Options.Request.Permutations > 0 && !Options.Request.Seed)
        Options.Request.Seed = Context.Shares->Agreed(ClockSeed());
    MatrixFacts Facts;
    Facts.File = Options.File;
    Facts.Rows = Table.Rows;
    Facts.Names = NamesOf(Table, 0, Columns);
    // The group's columns follow the others: with 5 columns and 2 in the group, these are entries
    // 5 and 6, counted from 0.
    Facts.AgainstNames = NamesOf(Table, Columns, Against);
    Facts.Pairwise = Options.Pairwise;
    Facts.Top = Options.Top;
    // Notes go to Err, so Out receives nothing but the results.
    if (Table.GuessedHeader.Line > 0)
        Err += Context.Program + ": note: line " + std::to_string(Table.GuessedHeader.Line) + " of " +
               VisibleName(Options.File) + " is read as a header of column names, since " +
               QuotedCell(Table.GuessedHeader.Name) + " is not a number; --header yes takes it without this note\n";
    if (Options.Reading.Missing == MissingRule::Omit && Table.RowsOmitted > 0)
        Err += Context.Program + ": note: " + Counted(Table.RowsOmitted, "row") + " with a missing value left out, " +
               std::to_string(Table.Rows) + " used\n";

    std::unique_ptr<PlotTarget> Plot;
    if (!Options.Plot.File.empty()) Plot = std::make_unique<PlotTarget>(Options.Plot);
    // Must be open before the computation, as MatrixWatch appends to it while pairs finish.
    std::unique_ptr<PairRowsFile> Rows;
    if (!Options.Out.empty()) Rows = std::make_unique<PairRowsFile>(Options.Out, PairCsvHeader(Options.Request));

    DependenceColumns Cells;
    Cells.Rows = Table.Rows;
    Cells.Columns = Columns;
    Cells.Against = Against;
    // The cells are moved out, so whatever the facts need from Table has to be taken before this
    // line.
    Cells.Cells = std::move(Table.Cells);
    RunObserver Unobserved;
    CommandWatch Watch(Context.Interrupt, Context.ProgressStream, !Options.Output.Quiet, Unobserved);
    MatrixWatch Pairs(Watch.Progress(), Rows.get(), Facts, Options.Request);
    WorkerPool Pool(Options.Threads);
    // CheckLayout has made sure of at least one pair, so an empty record cannot mean a table with
    // nothing to pair.
    const DependenceRecord Record =
        ComputeDependence(Cells, Facts.Names, Options.Request, Pool, Pairs, Context.Interrupt, Context.Units);
    // Another process of the job has every pair and writes the output.
    if (Record.Pairs.empty()) return;
    if (Rows) {
        std::string Complete = PairCsvHeader(Options.Request);
        for (const DependencePair& Pair : Record.Pairs) Complete += PairCsvRow(Facts, Options.Request, Pair);
        Rows->Close(Complete);
    }
    if (Record.Skipped > 0)
        Err += Context.Program + ": note: " + Counted(Record.Skipped, "pair") + " with fewer than " +
               std::to_string(MinimumPairRows(Options.Request)) +
               " rows where both columns are present left without values\n";
    // Written before the results are published, so a failure here leaves standard output empty.
    if (!Options.MatrixOut.empty()) WriteWhole(Options.MatrixOut, MatrixCsv(Facts, Record));
    // A function, so that the plot's writer can be given the publishing step. The progress line is
    // cleared first, or the results could land on it in a terminal.
    const auto Publish = [&] {
        Watch.Progress().Clear();
        Out(Options.Output.Format == OutputFormat::Json
                ? MatrixJson(Facts, Options.Request, Record, Options.Output.Exact)
                : MatrixText(Facts, Options.Request, Record));
    };
    if (!Plot) return Publish();
    DependencePlot Drawn = DependencePlotOf(Facts.Names, Facts.AgainstNames, Options.Request, Record,
                                            Options.PlotKind == MatrixPlotKind::Horseshoe);
    Plot->Write<DependenceScene>(Watch, Drawn, Publish);
}

}  // namespace parvelin
