// What a command reports its progress to and where it learns that the user
// asked it to stop (Ctrl-C); its observer checks for that at every step of a
// run and passes each step on (to a plot, say). A default watch draws
// nothing, passes nothing on and is never interrupted, for callers without a
// terminal.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "run/Run.h"
#include "run/ScaleFit.h"
#include "cli/ProgressBar.h"
#include "large/Controls.h"
#include "permutation/PermutationRun.h"

namespace parvelin {

class CommandWatch {
public:
    CommandWatch();
    CommandWatch(const std::atomic<bool>* Interrupt, std::FILE* Stream, bool ShowProgress, RunObserver& Next);

    // Throws Cancelled once the user has asked to stop.
    void Check() const;

    const std::atomic<bool>* Interrupt() const { return Flag; }
    ProgressBar& Progress() { return *Bar; }

    // Fit options that stop on the interruption and show the fit's progress.
    FitOptions Fit();

    // The same for the large-sample statistics, which report their fraction done.
    large::Controls Large();

    // The same for a permutation test of the measure named What.
    PermutationControls Permutations(const std::string& What);

    // An observer of a run that stops it at its next step once interrupted
    // and passes every step on.
    RunObserver& Steps() { return StepCheck; }

private:
    class StepObserver : public RunObserver {
    public:
        explicit StepObserver(const CommandWatch& Watch) : Watch(Watch) {}
        void InputRead(Quantity What, Real Value) override {
            Watch.Check();
            Watch.Next->InputRead(What, Value);
        }
        void ResultComputed(Quantity What, Real Value) override {
            Watch.Check();
            Watch.Next->ResultComputed(What, Value);
        }
        void SampleMade(const RunSample& Sample) override {
            Watch.Check();
            Watch.Next->SampleMade(Sample);
        }

    private:
        const CommandWatch& Watch;
    };

    const std::atomic<bool>* Flag = nullptr;
    RunObserver Quiet;
    RunObserver* Next = &Quiet;
    std::unique_ptr<ProgressBar> Bar;
    StepObserver StepCheck{*this};
};

// The error that ends an interrupted command.
class Interrupted : public Cancelled {
public:
    Interrupted() : Cancelled("interrupted") {}
};

}  // namespace parvelin
