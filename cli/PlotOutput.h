// The --plot of a command on a sample: the plot file is opened before the
// computations start (cli/PlotTarget.h); the sample and the measures are
// recorded as they come; the view is written once the command has
// succeeded, with its progress shown and stopped by Ctrl-C as the
// computations are. Rendering needs Qt's application object: it is created
// only for a plot, on the offscreen platform whatever QT_QPA_PLATFORM says,
// so that no display is needed.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "run/Run.h"
#include "run/RunTable.h"
#include "cli/CliOptions.h"
#include "cli/CommandWatch.h"
#include "cli/PlotTarget.h"
#include "plot/SampleRecorder.h"

namespace parvelin {

class PlotOutput {
public:
    // For a table, Title: the caption's first line. Without --plot nothing
    // is opened or written. A PlotFileError if the file cannot be opened.
    PlotOutput(const PlotOptions& Options, const std::string& Title);
    // The same for a run of Row.
    PlotOutput(const PlotOptions& Options, const RunRow& Row);
    ~PlotOutput();
    PlotOutput(const PlotOutput&) = delete;
    PlotOutput& operator=(const PlotOutput&) = delete;

    // For the command to report its sample and results to; without --plot
    // it keeps nothing, as the record would hold a copy of the whole sample.
    RunObserver& Observer() { return Open ? static_cast<RunObserver&>(Recorder) : Unrecorded; }

    // Draws the view of the recorded sample, calls Publish and completes the
    // file, as PlotTarget::Write says. Without a plot it only calls Publish.
    void Write(CommandWatch& Watch, const std::function<void()>& Publish);

private:
    SampleRecorder Recorder;
    RunObserver Unrecorded;
    std::unique_ptr<PlotTarget> Open;
};

}  // namespace parvelin
