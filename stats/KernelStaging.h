// The similarity kernel over runs of entries, with the exponentials taken in
// batches on the vector unit. Each value is the one the kernel gives pair by
// pair: the ratio is the caller's, the cut-off the kernel's own, and a batch
// returns Exp's bits. A batch hands its values over as pairs of doubles whose
// sum, rounded to the extended type, is the value, so that a reader that
// keeps such pairs stores them as they come instead of a slow 80-bit value.
#pragma once

#include <cstdint>

#include "core/ExpBatch.h"
#include "core/uVecMat.h"
#include "stats/Kernel.h"

namespace parvelin {

// Staging for up to Capacity exponentials at a time.
template <int Capacity>
class KernelStaging {
public:
    // Entry K's kernel value of the ratio Ratio(K), for K = First..Last (at
    // most Capacity entries): Pair(K, 0, 0) when the ratio is cut off;
    // Alone(K, Exp(−R)) for a ratio R beyond a batch's arguments; for the
    // others Pair(K, Hi, Lo) once the run's batch is taken, at the end.
    template <typename RatioOf, typename PairOut, typename AloneOut>
    void Run(int First, int Last, RatioOf&& Ratio, PairOut&& Pair, AloneOut&& Alone) {
        // A count of its own, not a member: Alone's call to the library's
        // exponential could change a member, which would then go through
        // memory with every entry.
        int Staged = 0;
        for (int K = First; K <= Last; ++K) {
            const Real R = Ratio(K);
            if (SimilarityKernel::CutOff(R)) {
                Pair(K, 0.0, 0.0);
            } else if (FitsExpBatch(-R)) {
                SplitExpArgument(-R, XHi[Staged], XLo[Staged]);
                Where[Staged++] = K;
            } else {
                Alone(K, Exp(-R));
            }
        }
        ExpBatch(Staged, XHi, XLo, Hi, Lo);
        for (int S = 0; S < Staged; ++S) Pair(Where[S], Hi[S], Lo[S]);
    }

private:
    double XHi[Capacity], XLo[Capacity], Hi[Capacity], Lo[Capacity];
    int Where[Capacity];
};

}  // namespace parvelin
