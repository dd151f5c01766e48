// The threads that share a computation, started once and used by every part
// of it that splits its work: the fast loops' two shares, the streamed pass's
// slots, the permutation test's workers and the fits inside them.
//
// A Run hands out numbered tasks. The calling thread takes tasks of its own
// Run until none is left unclaimed, then waits for those that other threads
// took; idle pool threads take tasks of any Run. So a task that starts a Run
// of its own (a fit inside a permutation worker) runs the inner tasks itself
// when every pool thread is busy: no more threads ever work at once than the
// pool has plus its outside callers, and no Run waits for a task that nobody
// has started. Which thread runs a task changes no result: the callers give
// each task a fixed share of the work.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace parvelin {

// The number of threads the hardware runs at once (at least 1).
int HardwareThreads();

// A pool thread that the system would not start; those started before it
// are stopped again.
class ThreadStartError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class WorkerPool {
public:
    // Threads: how many threads work at once, the calling thread of a Run
    // among them (values below 1 count as 1); Threads − 1 pool threads are
    // started here.
    explicit WorkerPool(int Threads = HardwareThreads());
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int Threads() const { return static_cast<int>(Pool.size()) + 1; }

    // Runs Work(0) … Work(Tasks − 1), each once, and returns when all have
    // finished. The floating-point flags a task raises on a pool thread are
    // raised on the calling thread, and after every task has finished the
    // exception of the lowest-numbered task that threw is rethrown, so a Run
    // ends as if the calling thread had run every task. While the calling
    // thread waits for tasks of other threads, it calls Waiting (if given)
    // about ten times a second; an exception from Waiting stops those calls
    // and is rethrown once the tasks have finished.
    void Run(int Tasks, const std::function<void(int Task)>& Work, const std::function<void()>& Waiting = {});

private:
    struct Job;

    void Serve();
    void Stop();
    static void RunTask(Job& J, int Task);

    std::mutex Mutex;
    std::condition_variable Wake;
    std::deque<Job*> Open;  // Runs with tasks not yet taken
    bool Stopping = false;
    std::vector<std::thread> Pool;
};

// The pool behind the default engine, sized from the hardware.
WorkerPool& DefaultPool();

}  // namespace parvelin
