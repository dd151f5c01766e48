// The similarity kernel over runs of entries, with the exponentials taken in
// batches on the vector unit. Each value is the one the kernel gives pair by
// pair: the ratio is the caller's, the cut-off the kernel's own, and a batch
// returns Exp's bits. A batch hands its values over as pairs of doubles whose
// sum, rounded to the extended type, is the value, so that a reader that
// keeps such pairs stores them as they come instead of a slow 80-bit value.
#pragma once

#include "core/ExpBatch.h"
#include "core/uVecMat.h"
#include "stats/Kernel.h"

namespace parvelin {

// Staging for up to Capacity exponentials between two flushes.
template <int Capacity>
class KernelStaging {
public:
    // Entry K's kernel value of the ratio R: Pair(K, 0, 0) at once when R is
    // cut off; Pair(K, Hi, Lo) at the next Flush when a batch takes −R;
    // Alone(K, Exp(−R)) at once otherwise.
    template <typename PairOut, typename AloneOut>
    void Add(int K, Real R, PairOut&& Pair, AloneOut&& Alone) {
        if (SimilarityKernel::CutOff(R)) {
            Pair(K, 0.0, 0.0);
        } else if (FitsExpBatch(-R)) {
            SplitExpArgument(-R, XHi[Staged], XLo[Staged]);
            Where[Staged++] = K;
        } else {
            Alone(K, Exp(-R));
        }
    }

    // The batch of the staged entries, each handed to Pair.
    template <typename PairOut>
    void Flush(PairOut&& Pair) {
        ExpBatch(Staged, XHi, XLo, Hi, Lo);
        for (int S = 0; S < Staged; ++S) Pair(Where[S], Hi[S], Lo[S]);
        Staged = 0;
    }

private:
    int Staged = 0;
    double XHi[Capacity], XLo[Capacity], Hi[Capacity], Lo[Capacity];
    int Where[Capacity];
};

}  // namespace parvelin
