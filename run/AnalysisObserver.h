// What an analysis (and a run) tells its front end while it works: the
// sample and every result as soon as they are known (RunObserver), and the
// progress receivers and cancel flags of its long steps. The defaults report
// nothing and never cancel.
#pragma once

#include "run/Quantity.h"
#include "run/Run.h"
#include "run/ScaleFit.h"
#include "large/Controls.h"
#include "permutation/PermutationRun.h"

namespace parvelin {

class AnalysisObserver : public RunObserver {
public:
    // The options of a scale fit (start and steps as the window's).
    virtual FitOptions Fit() { return {}; }
    // The controls of the large-sample statistics.
    virtual large::Controls Large() { return {}; }
    // The controls of the permutation test of the measure What.
    virtual PermutationControls Permutations(Quantity) { return {}; }
};

}  // namespace parvelin
