// An observer of an analysis whose every long step stops on one flag: the
// fit, the large-sample statistics and the permutation tests. It reports no
// progress: the module's caller waits in Python, not at a terminal.
#pragma once

#include <atomic>

#include "run/AnalysisObserver.h"

namespace parvelin::python {

class CancelObserver : public AnalysisObserver {
public:
    explicit CancelObserver(const std::atomic<bool>& Cancel) : Cancel(Cancel) {}

    FitOptions Fit() override {
        FitOptions Options;
        Options.Cancel = &Cancel;
        return Options;
    }

    large::Controls Large() override {
        large::Controls Controls;
        Controls.Cancel = &Cancel;
        return Controls;
    }

    PermutationControls Permutations(Quantity) override {
        PermutationControls Controls;
        Controls.Cancel = &Cancel;
        return Controls;
    }

private:
    const std::atomic<bool>& Cancel;
};

}  // namespace parvelin::python
