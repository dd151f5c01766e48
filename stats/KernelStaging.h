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
#include "stats/KernelBatch.h"

namespace parvelin {

// Staging for up to Capacity exponentials at a time.
template <int Capacity>
class KernelStaging {
public:
    // Entry K's kernel value of the ratio Ratio(K), for K = First..Last (at
    // most Capacity entries), handed over as Pair(K, Hi, Lo) or as Alone(K,
    // Value): 0 as a pair when the ratio is cut off, Exp(−R) alone for a
    // ratio R beyond a batch's arguments, and the batch's pairs at the end.
    // Bounded says that every ratio of the run is finite and at most 2^1000
    // in magnitude (SimilarityKernel::RatiosBounded). Then an entry may be
    // handed over a second time, alone, which holds; and Ratio may be asked
    // twice for it, so it must have no effect but its value and flags.
    template <typename RatioOf, typename PairOut, typename AloneOut>
    void Run(int First, int Last, bool Bounded, RatioOf&& Ratio, PairOut&& Pair, AloneOut&& Alone) {
        if (Bounded) {
            RunSplit(First, Last, Ratio, Pair, Alone);
            return;
        }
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
    // Every ratio split first, then tested and taken on the vector unit: one
    // by one, the ratios' tests would stall the x87 unit at every entry. The
    // few entries the pairs leave open are formed again and taken alone.
    template <typename RatioOf, typename PairOut, typename AloneOut>
    void RunSplit(int First, int Last, RatioOf& Ratio, PairOut& Pair, AloneOut& Alone) {
        const int Count = Last - First + 1;
        for (int K = 0; K < Count; ++K) SplitExpArgument(-Ratio(First + K), XHi[K], XLo[K]);
        const bool Left = KernelBatch(Count, XHi, XLo, Hi, Lo);
        for (int K = 0; K < Count; ++K) Pair(First + K, Hi[K], Lo[K]);
        if (!Left) return;
        for (int K = 0; K < Count; ++K)
            if (Hi[K] < 0) Alone(First + K, SimilarityKernel::FromRatio(Ratio(First + K)));
    }

    double XHi[Capacity], XLo[Capacity], Hi[Capacity], Lo[Capacity];
    int Where[Capacity];
};

}  // namespace parvelin
