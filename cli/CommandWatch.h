// What a command reports its progress to and where it learns that the user
// asked it to stop (Ctrl-C): as the observer of a run or an analysis it
// checks for that at every step and passes each step on (to a plot, say),
// and it gives the long steps their progress line and cancel flag. A default
// watch draws nothing, passes nothing on and is never interrupted, for
// callers without a terminal.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "run/AnalysisObserver.h"
#include "cli/ProgressBar.h"

namespace parvelin {

class CommandWatch : public AnalysisObserver {
public:
    CommandWatch();
    // Shares and Passes, if any, deal the permutations of every test and the
    // pairs of the streamed statistics out to the processes of a job.
    CommandWatch(const std::atomic<bool>* Interrupt, std::FILE* Stream, bool ShowProgress, RunObserver& Next,
                 PermutationShares* Shares = nullptr, large::PassShares* Passes = nullptr);
    // The controls it hands out point at this watch: a copy would leave them
    // pointing at the original.
    CommandWatch(const CommandWatch&) = delete;
    CommandWatch& operator=(const CommandWatch&) = delete;

    // Throws Cancelled once the user has asked to stop.
    void Check() const;

    const std::atomic<bool>* Interrupt() const { return Flag; }
    ProgressBar& Progress() { return *Bar; }

    void InputRead(Quantity What, Real Value) override;
    void ResultComputed(Quantity What, Real Value) override;
    void SampleMade(const RunSample& Sample) override;

    // Fit options that stop on the interruption and show the fit's progress.
    FitOptions Fit() override;
    // The same for the large-sample statistics, which report their fraction done.
    large::Controls Large() override;
    // The same for a permutation test of the measure What.
    PermutationControls Permutations(Quantity What) override;

private:
    const std::atomic<bool>* Flag = nullptr;
    RunObserver Quiet;
    RunObserver* Next = &Quiet;
    PermutationShares* Shares = nullptr;
    large::PassShares* Passes = nullptr;
    std::unique_ptr<ProgressBar> Bar;
};

// The error that ends an interrupted command.
class Interrupted : public Cancelled {
public:
    Interrupted() : Cancelled("interrupted") {}
};

}  // namespace parvelin
