// The similarity kernel over a run of squared distances, with the
// exponentials taken in batches on the vector unit. Each value is the one the
// kernel gives pair by pair: the ratio and the cut-off are the kernel's own,
// and a batch returns Exp's bits. The values are kept as pairs of doubles
// whose sum, rounded to the extended type, is the value: a batch's own
// result is such a pair, so it is stored as it comes, and the readers load
// two doubles instead of a slow 80-bit value.
#pragma once

#include "core/ExpBatch.h"
#include "core/uVecMat.h"
#include "fast/RealPairs.h"
#include "stats/Kernel.h"

namespace parvelin::fast {

// Staging storage for one core.
class KernelRun {
public:
    // Target(K) = Kernel(SquaredDistance(K)) as a pair for K = First..Last;
    // false when a value (only a negative scale makes one so large) has no
    // pair.
    template <typename DistanceOf, typename TargetOf>
    bool Fill(const SimilarityKernel& Kernel, int First, int Last, DistanceOf SquaredDistance, TargetOf Target) {
        bool Held = true;
        for (int Start = First; Start <= Last; Start += Capacity) {
            const int End = Start + Capacity - 1 < Last ? Start + Capacity - 1 : Last;
            int Staged = 0;
            for (int K = Start; K <= End; ++K) {
                const Real R = Kernel.Ratio(SquaredDistance(K));
                if (SimilarityKernel::CutOff(R)) {
                    Target(K) = RealPair{0, 0};
                } else if (FitsExpBatch(-R)) {
                    SplitExpArgument(-R, XHi[Staged], XLo[Staged]);
                    Where[Staged++] = K;
                } else {
                    Held = Split(Exp(-R), Target(K)) && Held;
                }
            }
            ExpBatch(Staged, XHi, XLo, Hi, Lo);
            for (int S = 0; S < Staged; ++S) Target(Where[S]) = RealPair{Hi[S], Lo[S]};
        }
        return Held;
    }

private:
    // Values staged at most before a batch runs: a row of the largest window
    // sample in one batch, any longer row in several.
    static constexpr int Capacity = 2000;
    double XHi[Capacity], XLo[Capacity], Hi[Capacity], Lo[Capacity];
    int Where[Capacity];
};

}  // namespace parvelin::fast
