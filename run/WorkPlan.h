// Where a front end's call computes: small work on the calling thread, which
// it ends long before anyone would interrupt it, and the smallest on one
// thread; larger work on a thread of the front end's own while the calling
// thread waits and listens for an interruption. The results are the same
// wherever the work runs.
#pragma once

#include "run/AnalysisOptions.h"
#include "run/Run.h"
#include "engine/Engine.h"

namespace parvelin {

struct WorkPlan {
    bool OnCallingThread = false;
    StatisticsPath Path = StatisticsPath::Fast;
    int Threads = 1;  // of the pool that shares the work
};

// The plan of AnalyzeSample(Sample, Options) for a caller that allows Threads.
WorkPlan PlanWork(const RunSample& Sample, const AnalysisOptions& Options, int Threads);

}  // namespace parvelin
