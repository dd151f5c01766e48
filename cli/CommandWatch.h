// What a command reports its progress to and where it learns that the user
// asked it to stop (Ctrl-C): as the observer of a run or an analysis it
// checks for that at every step and passes each step on (to a plot, say),
// and its job control gives the long steps the cancel flag and draws their
// progress line. A default watch draws nothing, passes nothing on and is
// never interrupted, for callers without a terminal.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "run/JobControl.h"
#include "run/Run.h"
#include "cli/ProgressBar.h"

namespace parvelin {

class CommandWatch : public RunObserver {
public:
    CommandWatch();
    // Shares, if any, deal the permutations of every test, the pairs of the
    // streamed statistics, the units of a study and the reading of a table
    // out to the processes of a job.
    CommandWatch(const std::atomic<bool>* Interrupt, std::FILE* Stream, bool ShowProgress, RunObserver& Next,
                 JobShares Shares = {});
    // The control points at this watch's progress line: a copy would leave
    // it pointing at the original.
    CommandWatch(const CommandWatch&) = delete;
    CommandWatch& operator=(const CommandWatch&) = delete;

    // Throws Cancelled once the user has asked to stop.
    void Check() const;

    const std::atomic<bool>* Interrupt() const { return Flag; }
    ProgressBar& Progress() { return *Bar; }
    // Stops on the interruption and shows the progress of the long steps;
    // valid while the watch lives.
    const JobControl& Control() const { return Job; }

    void InputRead(Quantity What, Real Value) override;
    void ResultComputed(Quantity What, Real Value) override;
    void SampleMade(const RunSample& Sample) override;

private:
    const std::atomic<bool>* Flag = nullptr;
    RunObserver Quiet;
    RunObserver* Next = &Quiet;
    std::unique_ptr<ProgressBar> Bar;
    JobControl Job;
};

}  // namespace parvelin
