// The "stats" subcommand: the measures on a table of the user's own data,
// one analysis job (run/AnalysisJob.h) worded as the tool reports it.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "run/AnalysisJob.h"
#include "cli/CliOptions.h"
#include "cli/CommandWatch.h"
#include "cli/PlotOutput.h"
#include "cli/Report.h"
#include "table/SampleTable.h"

namespace parvelin {

// The --plot of stats: its file is opened once the table's layout is known
// to be one a plot shows (a UsageError otherwise), and the sample and the
// results are recorded for it.
class StatsPlot : public AnalysisListener {
public:
    explicit StatsPlot(const StatsOptions& Options) : Options(Options) {}

    void TableRead(const TableFacts& Facts) override;
    void SampleMade(const RunSample& Sample) override;
    void ResultComputed(Quantity What, Real Value) override;

    // As PlotOutput::Write.
    void Write(CommandWatch& Watch, const std::function<void()>& Publish);

private:
    const StatsOptions& Options;
    std::unique_ptr<PlotOutput> Plot;
};

// Reads the table (or takes Given, read with the options' columns), checks
// it against the options, computes the measures and their tests, and reports
// them with the notes; the watch stops it on Ctrl-C and shows its progress,
// the listener hears of the table, the sample and each result. A refusal is
// a UsageError or a TableFormatError naming the options; computation errors
// escape as FloatError.
Report TableStatistics(const StatsOptions& Options, CommandWatch& Watch, AnalysisListener& Listener,
                       std::optional<SampleTable> Given = std::nullopt);

}  // namespace parvelin
