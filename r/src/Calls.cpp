#include "r/src/Calls.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include <Rcpp.h>

namespace parvelin::r {
namespace {

// How often a waiting call asks R for an interrupt: short beside a person's
// patience, long beside the moment the question takes.
constexpr std::chrono::milliseconds InterruptPoll{20};

// R_CheckUserInterrupt jumps out of the caller on an interrupt; inside
// R_ToplevelExec the jump ends there, which then answers false.
void CheckInterrupt(void*) { R_CheckUserInterrupt(); }

bool Interrupted() { return R_ToplevelExec(CheckInterrupt, nullptr) == FALSE; }

}  // namespace

void Calls::Run(const WorkPlan& Plan, const Computation& Compute) {
    WorkerPool& Pool = PoolOf(Plan.Threads);
    if (Plan.OnCallingThread) {
        std::unique_ptr<Engine>& E = Kept[&Pool];
        if (!E) E = std::make_unique<Engine>(StatisticsPath::Fast, Pool);
        const std::atomic<bool> Never{false};
        try {
            Compute(*E, Never);
        } catch (...) {
            // An engine that failed midway is not trusted with another call.
            E.reset();
            throw;
        }
        return;
    }
    std::mutex Guard;
    std::condition_variable Ended;
    bool Finished = false;
    std::atomic<bool> Cancel{false};
    std::exception_ptr Failure;
    std::thread Worker;
    try {
        Worker = std::thread([&] {
            try {
                Engine E(Plan.Path, Pool);
                Compute(E, Cancel);
            } catch (...) {
                Failure = std::current_exception();
            }
            std::lock_guard<std::mutex> Lock(Guard);
            Finished = true;
            Ended.notify_all();
        });
    } catch (const std::system_error& Error) {
        throw ThreadStartError(std::string("The system would not start a thread for the computation (") +
                               Error.what() + ")");
    }
    std::unique_lock<std::mutex> Lock(Guard);
    while (!Ended.wait_for(Lock, InterruptPoll, [&Finished] { return Finished; })) {
        Lock.unlock();
        if (Interrupted()) {
            Cancel = true;
            Worker.join();
            throw Rcpp::internal::InterruptedException();
        }
        Lock.lock();
    }
    Lock.unlock();
    Worker.join();
    if (Failure) std::rethrow_exception(Failure);
}

WorkerPool& Calls::PoolOf(int Threads) {
    std::unique_ptr<WorkerPool>& Pool = Pools[Threads];
    if (!Pool) Pool = std::make_unique<WorkerPool>(Threads);
    return *Pool;
}

// Destroyed when the library is unloaded (detach(unload = TRUE)), which
// stops the pools' threads before their code leaves the process.
Calls& PackageCalls() {
    static Calls Package;
    return Package;
}

}  // namespace parvelin::r
