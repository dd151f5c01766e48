// The fast path of the four statistics, bit for bit equal to the reference
// loops: the centred matrices are formed on the fly, the sums are dealt out
// to two shares that a worker pool runs, the kernels of samples with few
// distinct distances are computed once per distinct distance, and each
// similarity side keeps its last few kernels with the sample, exponent and
// scale they were made from, so that a later call that repeats a side (a
// scale fit moves one scale at a time) reuses it; a repeated evaluation
// returns its earlier result.
//
// The object owns everything this needs but its threads, which are the
// pool's it is given: its work storage, sized by the samples it is given,
// and the kept kernels and results. One object serves one thread at a time;
// several objects may compute at the same time. A sample beyond the range of
// the pairs of doubles that the hot loops read (magnitudes below 2^-960 or
// above 2^1000, or the huge kernels of a negative scale) is handed to the
// reference loops given at construction, which give the same bits.
#pragma once

#include "core/SampleView.h"
#include "fast/DistancePrep.h"
#include "fast/FillScratch.h"
#include "fast/KernelCache.h"
#include "fast/RecentResults.h"
#include "fast/TwoShares.h"
#include "stats/ReferenceLoops.h"
#include "stats/Results.h"

namespace parvelin::fast {

class FastLoops {
public:
    FastLoops(ReferenceLoops& Fallback, WorkerPool& Pool);
    FastLoops(const FastLoops&) = delete;
    FastLoops& operator=(const FastLoops&) = delete;

    CorrelationResult DistCorr(const SampleView& X, const SampleView& Y);
    CoherenceResult DistCoh(const ComplexView& X, const ComplexView& Y);
    CorrelationResult SimCorr(const SampleView& X, const SampleView& Y, Real Alpha, Real SX, Real SY);
    CoherenceResult SimCoh(const ComplexView& X, const ComplexView& Y, Real Alpha, Real SX, Real SY);

private:
    ReferenceLoops& Reference;
    TwoShares Shares;
    FillScratch Scratch;

    // The distance statistics: the correlation's two sides, or the
    // coherence's complex sides and then its four parts.
    DistancePrep Preps[6];

    // The similarity statistics: sides of their own for the correlation and
    // the coherence, so that neither evicts the other's kernels.
    KernelCache CorrX{Shares, Scratch}, CorrY{Shares, Scratch};
    KernelCache CohX{Shares, Scratch}, CohY{Shares, Scratch};
    KernelCache CohXRe{Shares, Scratch}, CohXIm{Shares, Scratch};
    KernelCache CohYRe{Shares, Scratch}, CohYIm{Shares, Scratch};
    RecentResults<CorrelationResult> CorrResults;
    RecentResults<CoherenceResult> CohResults;
};

}  // namespace parvelin::fast
