#include "python/Calls.h"

#include <pybind11/pybind11.h>
#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <string>
#include <system_error>
#include <utility>

namespace py = pybind11;

namespace parvelin::python {
namespace {

// How often a waiting caller lets Python's signal handlers run: short beside
// a person's patience, long beside the moment the GIL is taken.
constexpr std::chrono::milliseconds SignalPoll{20};

// Ends the calling thread as threads end on SystemExit: quietly.
[[noreturn]] void ExitThread() {
    PyErr_SetString(PyExc_SystemExit, "the interpreter exits: the computation was cancelled");
    throw py::error_already_set();
}

bool OnMainThread() {
    const py::module_ Threading = py::module_::import("threading");
    return Threading.attr("current_thread")().is(Threading.attr("main_thread")());
}

}  // namespace

struct Calls::Job {
    explicit Job(Computation Compute) : Compute(std::move(Compute)) {}

    // On the kept engine, else on one of its own.
    void Run(Engine* Kept) {
        try {
            if (Kept) {
                Compute(*Kept, Cancel);
            } else {
                Engine E(Path, *Pool);
                Compute(E, Cancel);
            }
        } catch (...) {
            Failure = std::current_exception();
        }
    }

    const Computation Compute;
    StatisticsPath Path = StatisticsPath::Fast;
    WorkerPool* Pool = nullptr;
    std::atomic<bool> Cancel{false};
    bool Finished = false;  // guarded by the calls' mutex
    bool Closing = false;   // cancelled by Close; guarded too
    std::exception_ptr Failure;
};

Calls::~Calls() { Close(); }

// The GIL is taken and released by hand, never in a destructor: at
// interpreter exit Python ends a daemon thread that takes the GIL by
// unwinding its stack, which a destructor must not be doing then.
void Calls::Run(const CallPlan& Plan, Computation Compute) {
    const auto Shared = std::make_shared<Job>(std::move(Compute));
    Job& J = *Shared;
    J.Path = Plan.Path;
    std::unique_ptr<WorkerPool> Alone;
    std::unique_ptr<Engine> Kept;
    bool Here = Plan.OnCallingThread;
    {
        std::lock_guard<std::mutex> Lock(Guard);
        if (!Closed) {
            J.Pool = &PoolOf(Plan.Threads);
            if (Here) {
                std::vector<std::unique_ptr<Engine>>& Engines = Shelf[J.Pool];
                if (!Engines.empty()) {
                    Kept = std::move(Engines.back());
                    Engines.pop_back();
                }
            } else {
                Offload(Shared);
            }
            ++Computing;
            Running.push_back(&J);
        }
    }
    if (!J.Pool) {
        // The interpreter is ending: an exit handler may still compute, but
        // no other thread, lest it compute while the process ends.
        if (!OnMainThread()) ExitThread();
        Alone = std::make_unique<WorkerPool>(1);
        J.Pool = Alone.get();
        Here = true;
    }
    if (!Here) Changed.notify_all();
    PyThreadState* State = PyEval_SaveThread();
    if (Here) {
        if (!Alone && !Kept) Kept = std::make_unique<Engine>(StatisticsPath::Fast, *J.Pool);
        J.Run(Kept.get());
        // An engine that failed midway is not trusted with another call.
        if (!Alone) Finish(J, J.Failure ? nullptr : std::move(Kept));
    } else {
        std::unique_lock<std::mutex> Lock(Guard);
        while (!Changed.wait_for(Lock, SignalPoll, [&J] { return J.Finished; })) {
            Lock.unlock();
            PyEval_RestoreThread(State);
            if (PyErr_CheckSignals() != 0) {
                J.Cancel = true;
                throw py::error_already_set();
            }
            State = PyEval_SaveThread();
            Lock.lock();
        }
    }
    PyEval_RestoreThread(State);
    // Should this thread run Python code before the interpreter ends it, it
    // ends quietly.
    if (J.Failure && J.Closing) ExitThread();
    if (J.Failure) std::rethrow_exception(J.Failure);
}

WorkerPool& Calls::PoolOf(int Threads) {
    std::unique_ptr<WorkerPool>& Pool = Pools[Threads];
    if (!Pool) Pool = std::make_unique<WorkerPool>(Threads);
    return *Pool;
}

// A thread that waits for work takes the job; without one a thread is
// started, so that every offloaded call has a thread of its own at once.
void Calls::Offload(const std::shared_ptr<Job>& J) {
    if (Idle == 0) {
        try {
            CallThreads.emplace_back([this] { Serve(); });
        } catch (const std::system_error& Error) {
            throw ThreadStartError(std::string("The system would not start a thread for the computation (") +
                                   Error.what() + ")");
        }
    } else {
        --Idle;
    }
    Waiting.push_back(J);
}

void Calls::Serve() {
    std::unique_lock<std::mutex> Lock(Guard);
    for (;;) {
        Changed.wait(Lock, [this] { return !Waiting.empty() || Closed; });
        if (Waiting.empty()) return;
        const std::shared_ptr<Job> J = std::move(Waiting.front());
        Waiting.pop_front();
        Lock.unlock();
        J->Run(nullptr);
        Finish(*J);
        Lock.lock();
        ++Idle;
    }
}

// After this the job's caller may return at once: nothing here touches J
// once the lock is free.
void Calls::Finish(Job& J, std::unique_ptr<Engine> Kept) {
    {
        std::lock_guard<std::mutex> Lock(Guard);
        if (Kept) Shelf[J.Pool].push_back(std::move(Kept));
        J.Finished = true;
        --Computing;
        Running.erase(std::find(Running.begin(), Running.end(), &J));
    }
    Changed.notify_all();
}

void Calls::Close() {
    std::vector<std::thread> Threads;
    std::map<int, std::unique_ptr<WorkerPool>> Stopped;
    {
        std::unique_lock<std::mutex> Lock(Guard);
        if (Closed) return;
        Closed = true;
        for (Job* J : Running) {
            J->Closing = true;
            J->Cancel = true;
        }
        Changed.notify_all();
        Changed.wait(Lock, [this] { return Computing == 0; });
        Threads.swap(CallThreads);
        Shelf.clear();
        Stopped.swap(Pools);
    }
    for (std::thread& Thread : Threads) Thread.join();
}

// A forked child has none of its parent's threads, and a mutex that one of
// them held stays locked: the child starts afresh, leaving the parent's
// calls untouched.
Calls& ModuleCalls() {
    static Calls* Current = [] {
        pthread_atfork(nullptr, nullptr, [] { Current = new Calls; });
        return new Calls;
    }();
    return *Current;
}

}  // namespace parvelin::python
