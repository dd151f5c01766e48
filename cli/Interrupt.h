// Ctrl-C as a request to stop: while an InterruptWatch lives, SIGINT sets a
// flag that the computations check between their steps, instead of killing
// the process, so the tool can end cleanly (exit 130, nothing on standard
// output). A second Ctrl-C while the first is being honoured ends the process
// at once, as the system would.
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
};

}  // namespace parvelin
