#include "python/Interruptible.h"

#include <pybind11/pybind11.h>

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace py = pybind11;

namespace parvelin::python {
namespace {

// How often the waiting thread lets Python's signal handlers run: short
// beside a person's patience, long beside the moment the GIL is taken.
constexpr std::chrono::milliseconds SignalPoll{20};

// What the worker thread hands back to the waiting one.
class Outcome {
public:
    void Finish(std::exception_ptr Failure) {
        std::lock_guard<std::mutex> Lock(Guard);
        Error = std::move(Failure);
        Finished = true;
        Changed.notify_one();
    }

    // Waits for the end, at most For; true once finished.
    bool WaitFor(std::chrono::milliseconds For) {
        std::unique_lock<std::mutex> Lock(Guard);
        return Changed.wait_for(Lock, For, [this] { return Finished; });
    }

    std::exception_ptr Failure() const { return Error; }

private:
    std::mutex Guard;
    std::condition_variable Changed;
    bool Finished = false;
    std::exception_ptr Error;
};

}  // namespace

void RunInterruptibly(const std::function<void(const std::atomic<bool>& Cancel)>& Compute) {
    std::atomic<bool> Cancel{false};
    Outcome Result;
    bool Interrupted = false;
    {
        py::gil_scoped_release Release;
        std::thread Worker([&] {
            try {
                Compute(Cancel);
                Result.Finish(nullptr);
            } catch (...) {
                Result.Finish(std::current_exception());
            }
        });
        while (!Result.WaitFor(SignalPoll)) {
            if (Interrupted) continue;
            py::gil_scoped_acquire Acquire;
            if (PyErr_CheckSignals() != 0) {
                Interrupted = true;
                Cancel = true;
            }
        }
        Worker.join();
    }
    if (Interrupted) throw py::error_already_set();
    if (Result.Failure()) std::rethrow_exception(Result.Failure());
}

}  // namespace parvelin::python
