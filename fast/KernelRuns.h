// The similarity kernel over a run of squared distances, with the
// exponentials taken in batches on the vector unit. Each value is the one the
// kernel gives pair by pair: the ratio and the cut-off are the kernel's own,
// and a batch returns Exp's bits.
#pragma once

#include "core/ExpBatch.h"
#include "core/uVecMat.h"
#include "stats/Kernel.h"

namespace parvelin::fast {

// Staging storage for one core.
class KernelRun {
public:
    // Target(K) = Kernel(SquaredDistance(K)) for K = First..Last.
    template <typename DistanceOf, typename TargetOf>
    void Fill(const SimilarityKernel& Kernel, int First, int Last, DistanceOf SquaredDistance, TargetOf Target) {
        for (int Start = First; Start <= Last; Start += Capacity) {
            const int End = Start + Capacity - 1 < Last ? Start + Capacity - 1 : Last;
            int Staged = 0;
            for (int K = Start; K <= End; ++K) {
                const Real R = Kernel.Ratio(SquaredDistance(K));
                if (SimilarityKernel::CutOff(R)) {
                    Target(K) = 0;
                } else if (FitsExpBatch(-R)) {
                    SplitExpArgument(-R, XHi[Staged], XLo[Staged]);
                    Where[Staged++] = K;
                } else {
                    Target(K) = Exp(-R);
                }
            }
            ExpBatch(Staged, XHi, XLo, Hi, Lo);
            for (int S = 0; S < Staged; ++S) Target(Where[S]) = static_cast<Real>(Hi[S]) + static_cast<Real>(Lo[S]);
        }
    }

private:
    static constexpr int Capacity = MaxN;
    double XHi[Capacity], XLo[Capacity], Hi[Capacity], Lo[Capacity];
    int Where[Capacity];
};

}  // namespace parvelin::fast
