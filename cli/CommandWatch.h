// What a command reports its progress to and where it learns that the user
// asked it to stop (Ctrl-C). A default watch draws nothing and is never
// interrupted, for callers without a terminal.
#pragma once

#include <atomic>
#include <memory>

#include "app/Run.h"
#include "app/ScaleFit.h"
#include "cli/ProgressBar.h"

namespace parvelin {

class CommandWatch {
public:
    CommandWatch();
    CommandWatch(const std::atomic<bool>* Interrupt, std::FILE* Stream, bool ShowProgress);

    // Throws Cancelled once the user has asked to stop.
    void Check() const;

    const std::atomic<bool>* Interrupt() const { return Flag; }
    ProgressBar& Progress() { return *Bar; }

    // Fit options that stop on the interruption and show the fit's progress.
    FitOptions Fit();

    // An observer of a run that stops it at its next step once interrupted.
    RunObserver& Steps() { return StepCheck; }

private:
    class StepObserver : public RunObserver {
    public:
        explicit StepObserver(const CommandWatch& Watch) : Watch(Watch) {}
        void InputRead(Quantity, Real) override { Watch.Check(); }
        void ResultComputed(Quantity, Real) override { Watch.Check(); }
        void SampleMade(const RunSample&) override { Watch.Check(); }

    private:
        const CommandWatch& Watch;
    };

    const std::atomic<bool>* Flag = nullptr;
    std::unique_ptr<ProgressBar> Bar;
    StepObserver StepCheck{*this};
};

// The error that ends an interrupted command.
class Interrupted : public Cancelled {
public:
    Interrupted() : Cancelled("interrupted") {}
};

}  // namespace parvelin
