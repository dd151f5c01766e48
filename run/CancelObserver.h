// An observer of an analysis whose every long step stops on one flag: the
// fit, the large-sample statistics and the permutation tests. It reports no
// progress: for callers that wait elsewhere than at a terminal (the Python
// module's caller, a study's units, whose progress is the study's).
#pragma once

#include <atomic>

#include "run/AnalysisObserver.h"

namespace parvelin {

class CancelObserver : public AnalysisObserver {
public:
    // Without a flag nothing stops the analysis.
    explicit CancelObserver(const std::atomic<bool>* Cancel) : Cancel(Cancel) {}

    FitOptions Fit() override {
        FitOptions Options;
        Options.Cancel = Cancel;
        return Options;
    }

    large::Controls Large() override {
        large::Controls Controls;
        Controls.Cancel = Cancel;
        return Controls;
    }

    PermutationControls Permutations(Quantity) override {
        PermutationControls Controls;
        Controls.Cancel = Cancel;
        return Controls;
    }

private:
    const std::atomic<bool>* Cancel;
};

}  // namespace parvelin
