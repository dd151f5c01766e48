/*
 * Runs one job on two threads at once, handing share 0 to a long-lived helper through a pointer
 * guarded by a mutex. Run starts the helper, does share 1 itself, then waits in Finish for the
 * helper's flags or exception. Each Start needs its Finish before the next Start, since a single
 * slot holds the job and its outcome.
 */
#include "fast/TwoCores.h"

#include <cfenv>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace parvelin::fast {

class TwoCores::Helper {
public:
    Helper() : Thread([this] { Serve(); }) {}

    ~Helper() {
        {
            std::lock_guard<std::mutex> Lock(Mutex);
            Stopping = true;
        }
        Wake.notify_all();
        Thread.join();
    }

    void Start(const std::function<void(int)>* NewWork) {
        {
            std::lock_guard<std::mutex> Lock(Mutex);
            Work = NewWork;
            Done = false;
            Failure = nullptr;
        }
        Wake.notify_all();
    }

    // Waits for the share to finish; returns the flags it raised.
    int Finish() {
        std::unique_lock<std::mutex> Lock(Mutex);
        Finished.wait(Lock, [this] { return Done; });
        if (Failure) std::rethrow_exception(Failure);
        return Flags;
    }

private:
    void Serve() {
        std::unique_lock<std::mutex> Lock(Mutex);
        for (;;) {
            Wake.wait(Lock, [this] { return Stopping || Work != nullptr; });
            if (Stopping) return;
            const std::function<void(int)>* Current = Work;
            // Taking the job empties the slot, so the next wait sleeps instead of running it
            // twice.
            Work = nullptr;
            Lock.unlock();
            std::exception_ptr Caught;
            std::feclearexcept(FE_ALL_EXCEPT);
            try {
                (*Current)(0);
            } catch (...) {
                Caught = std::current_exception();
            }
            const int Raised = std::fetestexcept(FE_ALL_EXCEPT);
            Lock.lock();
            Flags = Raised;
            Failure = Caught;
            Done = true;
            Finished.notify_all();
        }
    }

    std::mutex Mutex;
    std::condition_variable Wake;
    std::condition_variable Finished;
    const std::function<void(int)>* Work = nullptr;
    bool Done = true;
    bool Stopping = false;
    int Flags = 0;
    std::exception_ptr Failure;
    // Declared last, so the mutex, conditions and state exist before Serve starts using them.
    std::thread Thread;
};

TwoCores::TwoCores() = default;

TwoCores::~TwoCores() = default;

void TwoCores::Run(const std::function<void(int Share)>& Work) {
    if (!Other) Other = std::make_unique<Helper>();
    Other->Start(&Work);
    // An exception here is held until the helper is done, because the helper may still be calling
    // Work, which belongs to the caller. If both shares throw, the helper's exception surfaces, as
    // Finish throws first.
    std::exception_ptr Caught;
    try {
        Work(1);
    } catch (...) {
        Caught = std::current_exception();
    }
    const int Raised = Other->Finish();
    if (Caught) std::rethrow_exception(Caught);
    if (Raised) std::feraiseexcept(Raised);
}

}  // namespace parvelin::fast
