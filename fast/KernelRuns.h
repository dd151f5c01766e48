// The similarity kernel over a run of squared distances, as pairs of doubles
// whose sum, rounded to the extended type, is the value (stats/KernelStaging.h).
#pragma once

#include "core/DoubleDouble.h"
#include "core/uVecMat.h"
#include "stats/Kernel.h"
#include "stats/KernelStaging.h"

namespace parvelin::fast {

// Staging storage for one share.
class KernelRun {
public:
    // Target(K) = Kernel(SquaredDistance(K)) as a pair for K = First..Last;
    // false when a value (only a negative scale makes one so large) has no
    // pair. Bounded as for KernelStaging::Run.
    template <typename DistanceOf, typename TargetOf>
    bool Fill(const SimilarityKernel& Kernel, bool Bounded, int First, int Last, DistanceOf SquaredDistance,
              TargetOf Target) {
        bool Held = true;
        const auto Pair = [&](int K, double Hi, double Lo) { Target(K) = DoubleDouble{Hi, Lo}; };
        const auto Alone = [&](int K, Real Value) { Held = Split(Value, Target(K)) && Held; };
        for (int Start = First; Start <= Last; Start += Capacity) {
            const int End = Start + Capacity - 1 < Last ? Start + Capacity - 1 : Last;
            Staging.Run(Start, End, Bounded, [&](int K) { return Kernel.Ratio(SquaredDistance(K)); }, Pair, Alone);
        }
        return Held;
    }

private:
    // Values staged at most before a batch runs: a row of the largest window
    // sample in one batch, any longer row in several.
    static constexpr int Capacity = 2000;
    KernelStaging<Capacity> Staging;
};

}  // namespace parvelin::fast
