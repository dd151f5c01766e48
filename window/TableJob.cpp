#include "window/TableJob.h"

#include <utility>

#include "run/PermutationTests.h"
#include "table/SampleColumns.h"
#include "table/TableErrors.h"
#include "table/TableReader.h"

namespace parvelin {
namespace {

class JobObserver : public AnalysisObserver {
public:
    JobObserver(const std::atomic<bool>& Cancel, const std::function<void(double)>& Progress)
        : Cancel(Cancel), Progress(Progress) {}

    FitOptions Fit() override {
        FitOptions Options;
        Options.Cancel = &Cancel;
        Options.Progress = [this](const FitProgress&) { Tell(-1); };
        return Options;
    }
    large::Controls Large() override { return {&Cancel, [this](double Fraction) { Tell(Fraction); }}; }
    PermutationControls Permutations(Quantity) override {
        return {&Cancel, [this](const PermutationProgress& Done) {
                    Tell(Done.Total > 0 ? static_cast<double>(Done.Done) / static_cast<double>(Done.Total) : -1);
                }};
    }

private:
    void Tell(double Fraction) const {
        if (Progress) Progress(Fraction);
    }

    const std::atomic<bool>& Cancel;
    const std::function<void(double)>& Progress;
};

std::vector<std::string> NamesOf(const SampleTable& Table, int First, int Count) {
    if (Table.Names.empty()) return {};
    return {Table.Names.begin() + First, Table.Names.begin() + First + Count};
}

}  // namespace

TableJobResult RunTableJob(const TableJobInputs& Inputs, const std::atomic<bool>& Cancel,
                           const std::function<void(double)>& Progress) {
    TableReader Reader = OpenTable(Inputs.Path, Inputs.Reading, &Cancel);
    ColumnRequest Request;
    Request.Groups = {{"X", Inputs.XColumns}, {"Y", Inputs.YColumns}};
    SampleTable Table = Reader.Read(Request);
    const int P = Table.GroupWidths[0];
    const int Q = Table.GroupWidths[1];
    if (PermutationTestTooLarge(Inputs.Analysis, {Table.Rows, P, Q}))
        throw TableFormatError(Inputs.Path + " has " + std::to_string(Table.Rows) +
                               " rows; a permutation test keeps N×N matrices in memory and takes at most " +
                               std::to_string(MaxPermutationRows) + ": set the permutations to 0");
    TableJobResult Result;
    Result.XNames = NamesOf(Table, 0, P);
    Result.YNames = NamesOf(Table, P, Q);
    Result.RowsOmitted = Table.RowsOmitted;
    Engine E(AnalysisPath(Table.Rows));
    RunSample Sample;
    Sample.X = TableColumns(Table, 1, P);
    Sample.Y = TableColumns(Table, P + 1, Q);
    Table = SampleTable();
    JobObserver Observer(Cancel, Progress);
    Result.Record = AnalyzeSample(std::move(Sample), Inputs.Analysis, E, Observer);
    return Result;
}

}  // namespace parvelin
