#include "window/TableJob.h"

#include <utility>

#include "run/PermutationTests.h"
#include "table/SampleColumns.h"
#include "table/TableReader.h"

namespace parvelin {
namespace {

class JobObserver : public AnalysisObserver {
public:
    JobObserver(const std::atomic<bool>& Cancel, const std::function<void(const TableJobProgress&)>& Progress,
                const AnalysisOptions& Options)
        : Cancel(Cancel), Progress(Progress), Tests(Options.Permutations > 0 ? Options.Distance + Options.Similarity : 0) {}

    FitOptions Fit() override {
        FitOptions Options;
        Options.Cancel = &Cancel;
        Options.Progress = [this](const FitProgress& Now) {
            Tell({TableJobStep::FittingScales, Now.TotalEvaluations, 0, 0, Tests});
        };
        return Options;
    }
    large::Controls Large() override {
        return {&Cancel, [this](double Fraction) {
                    Tell({TableJobStep::Measures, static_cast<long long>(Fraction * 1000), 1000, 0, Tests});
                }};
    }
    // Asked once more for the test of the distance measure, for its seed.
    PermutationControls Permutations(Quantity What) override {
        if (Tested.empty() || Tested.back() != What) Tested.push_back(What);
        const int Test = static_cast<int>(Tested.size()) - 1;
        return {&Cancel, [this, Test](const PermutationProgress& Done) {
                    Tell({TableJobStep::Permutations, Done.Done, Done.Total, Test, Tests});
                }};
    }

private:
    void Tell(const TableJobProgress& Now) const {
        if (Progress) Progress(Now);
    }

    const std::atomic<bool>& Cancel;
    const std::function<void(const TableJobProgress&)>& Progress;
    int Tests;
    std::vector<Quantity> Tested;
};

std::vector<std::string> NamesOf(const SampleTable& Table, int First, int Count) {
    if (Table.Names.empty()) return {};
    return {Table.Names.begin() + First, Table.Names.begin() + First + Count};
}

}  // namespace

TableJobResult RunTableJob(const TableJobInputs& Inputs, const std::atomic<bool>& Cancel,
                           const std::function<void(const TableJobProgress&)>& Progress) {
    TableReader Reader = OpenTable(Inputs.Path, Inputs.Reading, &Cancel);
    ColumnRequest Request;
    Request.Groups = {{"X", Inputs.XColumns}, {"Y", Inputs.YColumns}};
    SampleTable Table = Reader.Read(Request);
    const int P = Table.GroupWidths[0];
    const int Q = Table.GroupWidths[1];
    if (PermutationTestTooLarge(Inputs.Analysis, {Table.Rows, P, Q})) throw TooManyRowsToPermute(Table.Rows, P, Q);
    TableJobResult Result;
    Result.XNames = NamesOf(Table, 0, P);
    Result.YNames = NamesOf(Table, P, Q);
    Result.RowsOmitted = Table.RowsOmitted;
    Engine E(AnalysisPath(Table.Rows));
    RunSample Sample;
    Sample.X = TableColumns(Table, 1, P);
    Sample.Y = TableColumns(Table, P + 1, Q);
    Table = SampleTable();
    JobObserver Observer(Cancel, Progress, Inputs.Analysis);
    Result.Record = AnalyzeSample(std::move(Sample), Inputs.Analysis, E, Observer);
    return Result;
}

}  // namespace parvelin
