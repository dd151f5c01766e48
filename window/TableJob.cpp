/*
 * Turns a table's inputs into one analysis job, waits for it and picks the record, the column
 * names and the notes out of what comes back. While the job runs, StepCounter translates its
 * phases into the steps of TableJobProgress and numbers the permutation tests. Failures leave as
 * exceptions, one kind of refusal being turned into TooManyRowsToPermute.
 */
#include "window/TableJob.h"

#include <mutex>
#include <utility>

#include "run/AnalysisJob.h"
#include "run/PermutationTests.h"

namespace parvelin {
namespace {

// The job's progress as the dialog's one bar counts it: the permutation
// tests one after another, each known by the measure it tests. Steps may
// report from several threads at once.
class StepCounter {
public:
    // With permutations asked for, each chosen measure means one test: both measures give 2, and 0
    // permutations give 0.
    StepCounter(const AnalysisOptions& Options, const std::function<void(const TableJobProgress&)>& Progress)
        : Progress(Progress), Tests(Options.Permutations > 0 ? Options.Distance + Options.Similarity : 0) {}

    void operator()(const JobProgress& Now) {
        if (!Progress) return;
        const std::lock_guard<std::mutex> Lock(Guard);
        switch (Now.Phase) {
        case JobPhase::FittingScales:
            Progress({TableJobStep::FittingScales, Now.Fit.TotalEvaluations, 0, 0, Tests});
            return;
        case JobPhase::Permutations:
            // A measure that differs from the last one opens the next test, so the first measure
            // reports as test 0 and the second as test 1.
            if (Now.Measure && (Tested.empty() || Tested.back() != *Now.Measure)) Tested.push_back(*Now.Measure);
            Progress({TableJobStep::Permutations, Now.Done, Now.Total, static_cast<int>(Tested.size()) - 1, Tests});
            return;
        case JobPhase::Computing:
        case JobPhase::Units:
            break;
        }
        Progress({TableJobStep::Measures, static_cast<long long>(Now.Fraction * 1000), 1000, 0, Tests});
    }

private:
    // Kept by reference: the caller's function must outlive the counter.
    const std::function<void(const TableJobProgress&)>& Progress;
    int Tests;
    std::vector<Quantity> Tested;
    std::mutex Guard;
};

std::vector<std::string> NamesOf(const TableFacts& Table, int First, int Count) {
    if (Table.Names.empty()) return {};
    return {Table.Names.begin() + First, Table.Names.begin() + First + Count};
}

}  // namespace

TableJobResult RunTableJob(const TableJobInputs& Inputs, const std::atomic<bool>& Cancel,
                           const std::function<void(const TableJobProgress&)>& Progress) {
    AnalysisJob Job;
    TableSource Source;
    Source.Path = Inputs.Path;
    Source.Reading = Inputs.Reading;
    // X goes first: the names are later cut in this order, with P = 2 and Q = 1 as 0 to 1 for X
    // and 2 for Y.
    Source.Groups = {{"X", Inputs.XColumns}, {"Y", Inputs.YColumns}};
    Job.Table = std::move(Source);
    Job.Options = Inputs.Analysis;
    StepCounter Steps(Inputs.Analysis, Progress);
    const JobControl Control(&Cancel, [&Steps](const JobProgress& Now) { Steps(Now); });
    AnalysisListener Unheard;
    AnalysisJobRecord Done;
    try {
        Done = RunAnalysisJob(std::move(Job), DefaultPool(), Control, Unheard);
    } catch (const AnalysisRefused& Refused) {
        const Refusal& R = Refused.What();
        // Only this refusal gets a type of its own, carrying the counts its message needs; the
        // others go on unchanged.
        if (R.Kind == RefusalKind::PermutationTestTooLarge) throw TooManyRowsToPermute(R.Rows, R.P, R.Q);
        throw;
    }
    TableJobResult Result;
    const TableFacts& Table = *Done.Table;
    Result.XNames = NamesOf(Table, 0, Table.P);
    Result.YNames = NamesOf(Table, Table.P, Table.Q);
    Result.RowsOmitted = Table.RowsOmitted;
    Result.Record = std::move(Done.Analysis);
    for (AnalysisNote& Note : Done.Notes)
        if (Note.Kind == NoteKind::VarianceGuard) Result.Notes.push_back(std::move(Note));
    return Result;
}

}  // namespace parvelin
