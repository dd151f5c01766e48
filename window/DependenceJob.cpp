/*
 * Reads the chosen columns of a table, refuses layouts the computation cannot take, then computes
 * the pairs on the default pool and returns them with the columns' names and file numbers. The
 * table holds the paired columns first and the "Against" group after them, and names, sources and
 * cells all keep that order. The checks stand between reading and computing because they need the
 * actual row and column counts.
 */
#include "window/DependenceJob.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "core/Counted.h"
#include "run/PermutationTests.h"
#include "table/TableErrors.h"
#include "table/TableReader.h"

namespace parvelin {
namespace {

// Takes the columns From to From + Count - 1. A table without names gives the column's number in
// the file instead, so an unnamed column 4 is called "4".
std::vector<std::string> NamesOf(const SampleTable& Table, int From, int Count) {
    std::vector<std::string> Names;
    for (int K = From; K < From + Count; ++K)
        Names.push_back(Table.Names.empty() ? std::to_string(Table.Sources[K]) : Table.Names[K]);
    return Names;
}

bool Has(const DependenceRequest& Request, DependenceMeasure Measure) {
    return std::find(Request.Measures.begin(), Request.Measures.end(), Measure) != Request.Measures.end();
}

// What the tool refuses before computing, said with the dialog's controls.
void CheckLayout(const DependenceJobInputs& In, const SampleTable& Table, int Columns, int Against) {
    // With no columns named, only numeric ones were taken, so the message says that it counted
    // those.
    const std::string Numeric = In.Columns.empty() ? " of numbers" : "";
    if (Against == 0 && Columns < 2)
        throw std::runtime_error("The table has " + Counted(Columns, "column") + Numeric +
                                 " to pair; the matrix needs at least 2: name more in \"Columns\"");
    if (Against > 0 && Columns < 1)
        throw std::runtime_error("No column" + Numeric + " is left to set against \"Against\": name some in \"Columns\"");
    const DependenceRequest& Request = In.Request;
    if (Against > 1 && (Has(Request, DependenceMeasure::Pearson) || Has(Request, DependenceMeasure::Spearman)))
        throw std::runtime_error("Pearson's and Spearman's correlations take one column a side, but \"Against\" names " +
                                 Counted(Against, "column") + ": untick them or name one column");
    const int Least = MinimumPairRows(Request);
    // Not checked for pairwise reading: rows with gaps are still in the table, so its row count
    // says nothing about a single pair. A pair left with too few rows is marked as not computed
    // instead.
    if (!In.Pairwise && Table.Rows < Least)
        throw std::runtime_error("The table has " + Counted(Table.Rows, "row") +
                                 "; the bias-corrected distance correlation needs at least " + std::to_string(Least));
    // The size limit is asked for one pair as it will be tested: one column against one, or
    // against the whole group, so 3 columns in "Against" give widths 1 and 3.
    AnalysisOptions Tested;
    Tested.Distance = Has(Request, DependenceMeasure::Distance);
    Tested.BiasCorrected = Has(Request, DependenceMeasure::BiasCorrected);
    Tested.Similarity = Has(Request, DependenceMeasure::Similarity);
    Tested.Test = Request.Test;
    Tested.Permutations = Request.Permutations;
    if (PermutationTestTooLarge(Tested, {Table.Rows, 1, std::max(Against, 1), false}))
        throw std::runtime_error("The table has " + Counted(Table.Rows, "row") +
                                 "; a permutation test of the similarity measure, or against more than one column, "
                                 "takes at most " + std::to_string(MaxPermutationRows) +
                                 ": untick \"Similarity correlation\", name one column in \"Against\", or choose "
                                 "another test");
}

// Passes each finished pair on as two counts. It keeps a reference, so the function must outlive
// it.
class Heard : public DependenceObserver {
public:
    explicit Heard(const std::function<void(std::size_t, std::size_t)>& Progress) : Progress(Progress) {}
    void PairFinished(const DependencePair&, std::size_t Finished, std::size_t Pairs) override {
        Progress(Finished, Pairs);
    }

private:
    const std::function<void(std::size_t, std::size_t)>& Progress;
};

}  // namespace

DependenceJobResult RunDependenceJob(const DependenceJobInputs& In, const std::atomic<bool>& Cancel,
                                     const std::function<void(std::size_t, std::size_t)>& Progress) {
    ColumnRequest Chosen;
    // The order of the groups matters: the widths are read below with the paired columns at 0 and
    // "Against" at 1.
    if (!In.Columns.empty()) Chosen.Groups.push_back({"Columns", In.Columns});
    if (!In.Against.empty()) Chosen.Groups.push_back({"Against", In.Against});
    Chosen.Numeric = In.Columns.empty();
    TableReading Reading = In.Reading;
    // Rows with a missing value must stay in the table, because one pair may need a row that
    // another cannot use.
    if (In.Pairwise) Reading.Missing = MissingRule::Keep;
    SampleTable Table = OpenTable(In.Path, Reading, &Cancel).Read(Chosen);
    const int Columns = Table.GroupWidths[0];
    const int Against = Table.GroupWidths.size() > 1 ? Table.GroupWidths[1] : 0;
    CheckLayout(In, Table, Columns, Against);
    DependenceJobResult Result;
    Result.Names.Names = NamesOf(Table, 0, Columns);
    Result.Names.AgainstNames = NamesOf(Table, Columns, Against);
    // Positions here match those in the cells, so the results window can turn a column of the
    // matrix into its number in the file.
    Result.Sources.assign(Table.Sources.begin(), Table.Sources.begin() + Columns + Against);
    Result.RowsOmitted = Table.RowsOmitted;
    DependenceColumns Cells;
    Cells.Rows = Table.Rows;
    Cells.Columns = Columns;
    Cells.Against = Against;
    // The cells are moved to avoid a second copy of the table; Table.Cells must not be read after
    // this.
    Cells.Cells = std::move(Table.Cells);
    Heard Pairs(Progress);
    Result.Record = ComputeDependence(Cells, Result.Names.Names, In.Request, DefaultPool(), Pairs, &Cancel);
    return Result;
}

}  // namespace parvelin
