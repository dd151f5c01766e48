// Where the package's computations run, and how R's interrupt stops them.
// Only R's main thread may call R, and R hears Ctrl-C or Esc only when that
// thread asks. Small work computes on it at once: it ends long before anyone
// would interrupt it, and a thread hand-over would cost more than the work.
// Larger work runs on a thread of its own while the main thread waits,
// asking R every 20 ms whether the user interrupted; if so it sets the
// engine's cancel flag, waits for the computation to stop at its next check
// (a statistic on the exact path runs to its end) and hands R the interrupt.
//
// The worker pools, one per number of threads asked for, and the engines of
// small work are kept from one call to the next; they end when the package's
// library is unloaded, or with R.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>

#include "core/WorkerPool.h"
#include "engine/Engine.h"
#include "run/WorkPlan.h"

namespace parvelin::r {

// What a call computes: on the engine given, stopping when Cancel is set.
using Computation = std::function<void(Engine& E, const std::atomic<bool>& Cancel)>;

class Calls {
public:
    Calls() = default;
    Calls(const Calls&) = delete;
    Calls& operator=(const Calls&) = delete;

    // Runs Compute as Plan says, on R's main thread; Compute's exception is
    // rethrown here, and an interruption becomes R's interrupt.
    void Run(const WorkPlan& Plan, const Computation& Compute);

private:
    WorkerPool& PoolOf(int Threads);

    // Declared first, so that the engines on them end before them.
    std::map<int, std::unique_ptr<WorkerPool>> Pools;
    std::map<WorkerPool*, std::unique_ptr<Engine>> Kept;
};

// The package's calls, from the first until the library is unloaded.
Calls& PackageCalls();

}  // namespace parvelin::r
