/*
 * Runs one analysis job on a table and rewrites its record as the Report the tool prints.
 * TableStatistics builds the job from the options and runs it with a Watched listener, which
 * checks the watch before it passes the sample and each result to the caller's listener. StatsPlot
 * is such a listener: TableRead creates its plot, so it must come before the other calls, and
 * Write comes last.
 */
#include "cli/StatsCommand.h"

#include <optional>
#include <utility>

#include "run/AnalysisNames.h"
#include "run/Quantity.h"
#include "cli/StatsWords.h"

namespace parvelin {
namespace {

// Hears the job for the watch, which stops it at every step once the user
// has asked, and passes each step on.
class Watched : public AnalysisListener {
public:
    Watched(CommandWatch& Watch, AnalysisListener& Next) : Watch(Watch), Next(Next) {}

    void TableRead(const TableFacts& Facts) override { Next.TableRead(Facts); }
    void SampleMade(const RunSample& Sample) override {
        // Checked before the sample is passed on, so that a job the user has stopped does not
        // start more work in the next listener.
        Watch.Check();
        Next.SampleMade(Sample);
    }
    void ResultComputed(Quantity What, Real Value) override {
        Watch.Check();
        Next.ResultComputed(What, Value);
    }

private:
    CommandWatch& Watch;
    AnalysisListener& Next;
};

// Path is set even when a table is given; Given is moved, since its cells may be many, and stays
// empty when there is none.
AnalysisJob JobOf(const StatsOptions& Options, std::optional<SampleTable> Given) {
    AnalysisJob Job;
    TableSource Source;
    Source.Path = Options.File;
    Source.Reading = Options.Reading;
    Source.Given = std::move(Given);
    Source.Groups = Options.Columns;
    Source.P = Options.P;
    Source.Q = Options.Q;
    Source.Complex = Options.Complex;
    Job.Table = std::move(Source);
    Job.Options = Options.Analysis;
    return Job;
}

// How each measure is computed, as a JSON object keyed by the measures'
// names in --measure, in the order of the results.
std::string MethodsOf(const AnalysisRecord& Record) {
    std::string Members;
    for (const MeasureName& M : MeasureNames) {
        // The last branch takes whatever the others do not name, so a measure added to
        // MeasureNames is reported with the similarity's method until it gets a branch of its own.
        const std::optional<StatisticMethod>& Method = M.Which == Measure::Distance        ? Record.DistanceMethod
                                                       : M.Which == Measure::BiasCorrected ? Record.BiasCorrectedMethod
                                                       : M.Which == Measure::Partial       ? Record.PartialMethod
                                                                                           : Record.SimilarityMethod;
        // A measure without a method is left out: with distance alone the result looks like
        // {"distance": "exact"}, and with no method at all it is {}.
        if (!Method) continue;
        if (!Members.empty()) Members += ", ";
        Members += "\"" + std::string(M.Name) + "\": \"" + MethodName(*Method) + "\"";
    }
    return "{" + Members + "}";
}

}  // namespace

void StatsPlot::TableRead(const TableFacts& Facts) {
    // Repeats the check of ParseStatsOptions with the table's own P and Q, because column lists
    // leave the options' P and Q at their defaults. It precedes the creation of the output, so a
    // refused layout opens no plot file.
    CheckPlotLayout(Options.Plot, Facts.P, Facts.Q, Options.Complex);
    Plot = std::make_unique<PlotOutput>(Options.Plot, Options.File);
}

void StatsPlot::SampleMade(const RunSample& Sample) { Plot->Observer().SampleMade(Sample); }

void StatsPlot::ResultComputed(Quantity What, Real Value) { Plot->Observer().ResultComputed(What, Value); }

void StatsPlot::Write(CommandWatch& Watch, const std::function<void()>& Publish) { Plot->Write(Watch, Publish); }

Report TableStatistics(const StatsOptions& Options, CommandWatch& Watch, AnalysisListener& Listener,
                       std::optional<SampleTable> Given) {
    WorkerPool Pool(Options.Threads);
    Watched Heard(Watch, Listener);
    AnalysisJobRecord Job;
    try {
        Job = RunAnalysisJob(JobOf(Options, std::move(Given)), Pool, Watch.Control(), Heard);
    } catch (const AnalysisRefused& Refused) {
        // Only a refusal is reworded here, in terms of the options; other errors of the job pass
        // through unchanged.
        ThrowRefusal(Refused.What(), Options);
    }
    const AnalysisOptions& Analysis = Options.Analysis;
    const TableFacts& Table = *Job.Table;
    const AnalysisRecord& Record = Job.Analysis;
    Report Out;
    Out.About = {{"command", JsonString("stats")},
                 {"file", JsonString(Options.File)},
                 {"N", std::to_string(Table.Rows)},
                 {"P", std::to_string(Table.P)},
                 {"Q", std::to_string(Table.Q)},
                 {"complex", Options.Complex ? "true" : "false"}};
    if (Options.Reading.Missing == MissingRule::Omit) {
        Out.About.push_back({"rowsUsed", std::to_string(Table.Rows)});
        Out.About.push_back({"rowsOmitted", std::to_string(Table.RowsOmitted)});
    }
    Out.InputFlags.push_back({"standardize", Analysis.Standardize ? "true" : "false"});
    Out.Inputs.push_back({QuantityName(Quantity::Alpha), Analysis.Alpha});
    // With a fit the scales are no inputs but outcomes, and they reach the report through the
    // fit's record in AddResults.
    if (!Analysis.Fit) {
        Out.Inputs.push_back({QuantityName(Quantity::SX), Analysis.SX});
        Out.Inputs.push_back({QuantityName(Quantity::SY), Analysis.SY});
    }
    Out.About.push_back({"method", MethodsOf(Record)});
    AddResults(Record.Results, Record.Fit, Out);
    if (Record.Permutations) AddPermutations(*Record.Permutations, Out);
    // Set when a test gave its p-value directly, without permutations; the report then also names
    // the test.
    if (Record.TestPValue) {
        Out.About.push_back({"test", JsonString(NameOf(Analysis.Test))});
        Out.PValues.push_back({QuantityName(Record.TestPValue->What), Record.TestPValue->Value});
    }
    for (const AnalysisNote& Note : Job.Notes) Out.Notes.push_back(NoteText(Note, Options));
    return Out;
}

}  // namespace parvelin
