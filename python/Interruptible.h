// Long computations that Ctrl-C stops. Python runs its signal handlers only
// on the main thread, between bytecodes, so a computation that holds the
// calling thread would leave Ctrl-C unheard until it ends. The computation
// therefore runs on a worker thread without the GIL while the calling thread
// waits, taking the GIL a moment every few milliseconds to let Python's
// handlers run; once a handler raises (KeyboardInterrupt), the cancel flag
// stops the computation at its next check and the Python error is raised.
#pragma once

#include <atomic>
#include <functional>

namespace parvelin::python {

// Calls Compute(Cancel) on a worker thread with the GIL released (the caller
// holds it). Compute's exception is rethrown here; an interruption raises the
// pending Python error instead, whatever Compute did. From a thread other
// than the main one, Python runs no handler, and the call is not interrupted.
void RunInterruptibly(const std::function<void(const std::atomic<bool>& Cancel)>& Compute);

}  // namespace parvelin::python
