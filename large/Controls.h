// What a caller hands a long computation besides its inputs: a flag that
// stops it and a receiver of its progress.
#pragma once

#include <atomic>
#include <functional>

#include "core/Cancelled.h"

namespace parvelin::large {

class PassShares;

struct Controls {
    // Set (from any thread) to stop the computation; read between tiles.
    const std::atomic<bool>* Cancel = nullptr;
    // Called on the calling thread with the fraction of the work done, from 0
    // to 1, a few times a second while the work lasts.
    std::function<void(double Fraction)> Progress;
    // When the computation is one of several processes' (large/PassShares.h):
    // how they share its passes over the pairs. Null: the process is alone.
    PassShares* Shares = nullptr;

    bool Stopped() const { return Cancel != nullptr && Cancel->load(std::memory_order_relaxed); }

    // For work done on the calling thread: throws Cancelled when the flag
    // is set, else passes Fraction on to Progress.
    void Checkpoint(double Fraction) const;
};

// A computation stopped by its cancel flag returns nothing, and its caller's
// state is as before the call.
inline void Controls::Checkpoint(double Fraction) const {
    if (Stopped()) throw Cancelled();
    if (Progress) Progress(Fraction);
}

}  // namespace parvelin::large
