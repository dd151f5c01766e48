/*
 * Runs a batch of numbered tasks on the calling thread and a fixed set of pool threads. Run queues
 * a Job in Open and claims tasks from it alongside the loop in Serve; one mutex guards the claims
 * and the count of unfinished tasks, and is released while a task works. Run returns only once
 * that count is zero, which is what lets the Job live on its stack.
 */
#include "core/WorkerPool.h"

#include <algorithm>
#include <cfenv>
#include <chrono>
#include <exception>
#include <string>
#include <system_error>

namespace parvelin {

// The tasks of one Run, on its caller's stack. The pool's mutex guards Next
// and Unfinished and Flags; each task writes only its own error.
struct WorkerPool::Job {
    Job(const std::function<void(int)>& Work, int Tasks)
        : Work(Work), Tasks(Tasks), Unfinished(Tasks), Errors(static_cast<std::size_t>(Tasks)) {}

    const std::function<void(int)>& Work;
    const int Tasks;
    int Next = 0;
    int Unfinished;
    int Flags = 0;
    std::vector<std::exception_ptr> Errors;
    std::condition_variable Finished;
};

int HardwareThreads() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

WorkerPool::WorkerPool(int Count) {
    const int Wanted = std::max(Count, 1);
    Pool.reserve(static_cast<std::size_t>(Wanted - 1));
    try {
        while (Threads() < Wanted) Pool.emplace_back([this] { Serve(); });
    } catch (const std::system_error& Error) {
        // Threads() counts the caller too: with 4 wanted and two pool threads running it is 3, so
        // the one that failed is number 4.
        const int Failed = Threads() + 1;
        // A constructor that throws does not run its class's destructor, and destroying a joinable
        // std::thread ends the process, so the started ones are joined here.
        Stop();
        throw ThreadStartError("The system would not start thread " + std::to_string(Failed) + " of " +
                               std::to_string(Wanted) + " for the computation (" + Error.what() +
                               "): ask for fewer threads");
    }
}

WorkerPool::~WorkerPool() { Stop(); }

void WorkerPool::Stop() {
    {
        std::lock_guard<std::mutex> Lock(Mutex);
        Stopping = true;
    }
    Wake.notify_all();
    for (std::thread& Thread : Pool) Thread.join();
    Pool.clear();
}

void WorkerPool::RunTask(Job& J, int Task) {
    try {
        J.Work(Task);
    } catch (...) {
        J.Errors[static_cast<std::size_t>(Task)] = std::current_exception();
    }
}

void WorkerPool::Serve() {
    std::unique_lock<std::mutex> Lock(Mutex);
    for (;;) {
        Wake.wait(Lock, [this] { return Stopping || !Open.empty(); });
        if (Stopping) return;
        Job& J = *Open.front();
        const int Task = J.Next++;
        // Whichever thread claims the last task takes the Job out of Open, so no thread finds a
        // Job there without tasks.
        if (J.Next == J.Tasks) Open.pop_front();
        Lock.unlock();
        // Only this task's flags may reach its Job, not those left by an earlier one.
        std::feclearexcept(FE_ALL_EXCEPT);
        RunTask(J, Task);
        const int Raised = std::fetestexcept(FE_ALL_EXCEPT);
        Lock.lock();
        J.Flags |= Raised;
        // Notified under the lock: the caller may return, and J go, as soon
        // as the lock is free.
        if (--J.Unfinished == 0) J.Finished.notify_all();
    }
}

void WorkerPool::Run(int Tasks, const std::function<void(int Task)>& Work, const std::function<void()>& Waiting) {
    if (Tasks <= 0) return;
    Job J(Work, Tasks);
    std::unique_lock<std::mutex> Lock(Mutex);
    const bool Shared = Tasks > 1 && !Pool.empty();
    if (Shared) {
        Open.push_back(&J);
        Wake.notify_all();
    }
    while (J.Next < Tasks) {
        const int Task = J.Next++;
        if (Shared && J.Next == Tasks) Open.erase(std::find(Open.begin(), Open.end(), &J));
        Lock.unlock();
        RunTask(J, Task);
        Lock.lock();
        // Needs no notification: the only thread that waits on Finished is this one.
        --J.Unfinished;
    }
    std::exception_ptr WaitingError;
    const auto AllFinished = [&J] { return J.Unfinished == 0; };
    while (!AllFinished()) {
        if (!Waiting || WaitingError) {
            J.Finished.wait(Lock, AllFinished);
            break;
        }
        if (J.Finished.wait_for(Lock, std::chrono::milliseconds(100), AllFinished)) break;
        // Pool threads need the lock to record a finished task, so Waiting runs without it.
        Lock.unlock();
        try {
            Waiting();
        } catch (...) {
            WaitingError = std::current_exception();
        }
        Lock.lock();
    }
    Lock.unlock();
    if (J.Flags != 0) std::feraiseexcept(J.Flags);
    if (WaitingError) std::rethrow_exception(WaitingError);
    for (const std::exception_ptr& Error : J.Errors)
        if (Error) std::rethrow_exception(Error);
}

WorkerPool& DefaultPool() {
    static WorkerPool Default;
    return Default;
}

}  // namespace parvelin
