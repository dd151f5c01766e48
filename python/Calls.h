// Where the module's computations run, and how they stop. Python runs its
// signal handlers only on the main thread, between bytecodes, so a call that
// computes on the calling thread leaves Ctrl-C unheard until it ends. Small
// work does just that, without the GIL: it ends long before anyone would
// press Ctrl-C, and a thread hand-over would cost more than the work. Larger
// work runs on a thread of the module's own while the calling thread waits
// without the GIL, taking it a moment every few milliseconds to let Python's
// handlers run; once one raises (KeyboardInterrupt), the Python error is
// raised at once, and the cancel flag stops the computation at its next
// check (a statistic on the exact path runs to its end), its result unused.
//
// The threads (those that run the calls, and the worker pools that split
// their work, one per number of threads asked for) are started on first use,
// and the engines of small work are kept, with their storage, from one call
// to the next. All live until Close, which the module calls at interpreter
// exit: it cancels what still computes (a daemon thread's call), waits for it
// and joins every thread, before Python ends the threads that wait.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "core/WorkerPool.h"
#include "engine/Engine.h"

namespace parvelin::python {

// What a call computes: on the engine given, stopping when Cancel is set. It
// owns what it reads and writes, for it may end after its caller returned.
using Computation = std::function<void(Engine& E, const std::atomic<bool>& Cancel)>;

// How a call runs: on the calling thread (on the fast path) or on one of the
// module's, on an engine of which path, whose pool has how many threads (the
// results are the same for any).
struct CallPlan {
    bool OnCallingThread = false;
    StatisticsPath Path = StatisticsPath::Fast;
    int Threads = 1;
};

class Calls {
public:
    Calls() = default;
    ~Calls();
    Calls(const Calls&) = delete;
    Calls& operator=(const Calls&) = delete;

    // Runs Compute as Plan says; the caller holds the GIL, which is released
    // while Compute runs. Compute's exception is rethrown here; an
    // interruption raises the pending Python error instead. From a thread
    // other than the main one, Python runs no handler, and the call is not
    // interrupted. A call that Close cancelled, and a call
    // after Close on a thread other than the main one (an exit handler's),
    // raise SystemExit, which ends a thread quietly; the main thread's
    // computes on the calling thread alone.
    void Run(const CallPlan& Plan, Computation Compute);

    // Cancels the computations still running, waits for them and stops every
    // thread. Safe to call again.
    void Close();

private:
    struct Job;

    WorkerPool& PoolOf(int Threads);
    void Offload(const std::shared_ptr<Job>& J);
    void Serve();
    void Finish(Job& J, std::unique_ptr<Engine> Kept = nullptr);

    std::mutex Guard;
    std::condition_variable Changed;
    bool Closed = false;
    int Computing = 0;                  // computations that have not returned
    std::vector<Job*> Running;          // whose cancel flags Close sets
    std::deque<std::shared_ptr<Job>> Waiting;  // offloaded, not yet taken
    int Idle = 0;                       // call threads waiting for a job
    std::vector<std::thread> CallThreads;
    std::map<int, std::unique_ptr<WorkerPool>> Pools;
    // The engines of calls on the calling thread, by pool, between calls.
    std::map<WorkerPool*, std::vector<std::unique_ptr<Engine>>> Shelf;
};

// The module's calls, from the first call until the process ends.
Calls& ModuleCalls();

}  // namespace parvelin::python
