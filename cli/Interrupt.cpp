#include "cli/Interrupt.h"

#include <signal.h>

namespace parvelin {
namespace {

// A signal handler can reach nothing but a lock-free atomic of static
// storage: this one flag is the tool's only such state.
std::atomic<bool> Interrupted{false};
struct sigaction Previous;

void OnInterrupt(int) {
    if (Interrupted.exchange(true)) {
        sigaction(SIGINT, &Previous, nullptr);
        raise(SIGINT);
    }
}

}  // namespace

static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler needs a lock-free flag");

InterruptWatch::InterruptWatch() {
    Interrupted = false;
    struct sigaction Action {};
    Action.sa_handler = &OnInterrupt;
    sigemptyset(&Action.sa_mask);
    sigaction(SIGINT, &Action, &Previous);
}

InterruptWatch::~InterruptWatch() { sigaction(SIGINT, &Previous, nullptr); }

const std::atomic<bool>& InterruptWatch::Flag() const { return Interrupted; }

}  // namespace parvelin
