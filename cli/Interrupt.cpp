#include "cli/Interrupt.h"

#include <signal.h>

namespace parvelin {
namespace {

// A signal handler can reach nothing but lock-free atomics of static
// storage: the flag, the signal that set it, and the dispositions found at
// the start, are the tool's only such state.
std::atomic<bool> Interrupted{false};
std::atomic<int> Received{0};

constexpr int Watched[] = {SIGINT, SIGTERM};
struct sigaction Previous[2];
bool Handled[2];

// The signal is stored before the flag is raised, and the flag with release:
// whoever sees the flag (acquire) finds the signal that raised it. The first
// signal claims the number; a later one finds it taken.
void OnInterrupt(int Signal) {
    int None = 0;
    if (!Received.compare_exchange_strong(None, Signal)) {
        signal(Signal, SIG_DFL);
        raise(Signal);
        return;
    }
    Interrupted.store(true, std::memory_order_release);
}

}  // namespace

static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "the signal handler needs lock-free atomics");

InterruptWatch::InterruptWatch() {
    Interrupted = false;
    Received = 0;
    struct sigaction Action {};
    Action.sa_handler = &OnInterrupt;
    sigemptyset(&Action.sa_mask);
    for (int K = 0; K < 2; ++K) {
        sigaction(Watched[K], nullptr, &Previous[K]);
        Handled[K] = Previous[K].sa_handler != SIG_IGN;
        if (Handled[K]) sigaction(Watched[K], &Action, nullptr);
    }
}

InterruptWatch::~InterruptWatch() {
    for (int K = 0; K < 2; ++K)
        if (Handled[K]) sigaction(Watched[K], &Previous[K], nullptr);
}

const std::atomic<bool>& InterruptWatch::Flag() const { return Interrupted; }

int InterruptWatch::Signal() const { return Received.load(std::memory_order_acquire); }

void InterruptWatch::EndBySignal() const {
    const int Signal = Received;
    if (Signal == 0) return;
    signal(Signal, SIG_DFL);
    raise(Signal);
}

}  // namespace parvelin
