/*
 * Joins a recorder of the sample with an optional plot file: a file name in the options opens the
 * target at construction, and Write later draws what was recorded.
 */
#include "cli/PlotOutput.h"

#include "plot/SampleScene.h"

namespace parvelin {

PlotOutput::PlotOutput(const PlotOptions& Options, const std::string& Title) : Recorder(Title) {
    if (!Options.File.empty()) Open = std::make_unique<PlotTarget>(Options);
}

PlotOutput::PlotOutput(const PlotOptions& Options, const RunRow& Row) : Recorder(Row) {
    if (!Options.File.empty()) Open = std::make_unique<PlotTarget>(Options);
}

PlotOutput::~PlotOutput() = default;

void PlotOutput::Write(CommandWatch& Watch, const std::function<void()>& Publish) {
    // A target without a recorded sample also ends here: the report goes out undrawn.
    if (!Open || !Recorder.Record()) {
        Publish();
        return;
    }
    Open->Write<SampleScene>(Watch, *Recorder.Record(), Publish);
}

}  // namespace parvelin
