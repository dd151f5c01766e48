// Ctrl-C (SIGINT) and SIGTERM as a request to stop: while an InterruptWatch
// lives, either signal sets a flag that the computations check between their
// steps, instead of killing the process, so the tool can end cleanly (nothing
// on standard output, its message on standard error) and then die by the
// same signal, as the shell expects of a command it stopped. A signal that
// is ignored when the tool starts (a background job, nohup) stays ignored. A
// second signal while the first is being honoured ends the process at once,
// as the system would.
#pragma once

#include <atomic>

namespace parvelin {

class InterruptWatch {
public:
    InterruptWatch();
    ~InterruptWatch();
    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;

    const std::atomic<bool>& Flag() const;
    // The signal that set the flag; 0 while none came.
    int Signal() const;

    // Once the tool has cleaned up after a signal: ends the process by that
    // signal with its default action. Returns if no signal came.
    void EndBySignal() const;
};

}  // namespace parvelin
