// The statistics for samples of any size that fits in memory, without an
// N×N matrix: the distance correlation of one coordinate each in O(N log N)
// time, everything else in O(N²) time and O(N) memory, streamed over tiles
// of pairs on several threads. They agree with the reference's evaluation
// (stats/) to about 16 significant digits, not to the bit: the centred sums
// are expanded (large/CentredMoments.h) instead of centring stored matrices.
//
// Like the reference, they raise floating-point errors as FloatError with
// the reference's messages and return nothing non-finite; a value that is
// not finite among the coordinates is the invalid-operation error. A set
// cancel flag ends a computation with Cancelled.
#pragma once

#include <initializer_list>

#include "core/SampleView.h"
#include "large/Controls.h"
#include "large/PairStream.h"
#include "stats/BiasCorrected.h"
#include "stats/PartialDistCorr.h"
#include "stats/Results.h"

namespace parvelin::large {

// The squared distance correlation of X and Y with one coordinate each
// (P = Q = 1), by sorting: O(N log N) time, O(N) memory. The two sides are
// sorted and summed at once on two of Pool's threads; the cross sum and the
// progress go to the calling thread. The bits do not depend on the threads.
CorrelationResult SortedDistCorr(WorkerPool& Pool, const SampleView& X, const SampleView& Y,
                                 const Controls& Control = {});

// Whether DistCorr sorts (one coordinate a side) rather than streams.
inline bool SortsDistCorr(const SampleView& X, const SampleView& Y) { return X.P == 1 && Y.P == 1; }

// Whether BcDistCorr and PartialDistCorr sort (one coordinate in every
// sample) rather than stream.
inline bool SortsUProducts(std::initializer_list<const SampleView*> Samples) {
    for (const SampleView* S : Samples)
        if (S->P != 1) return false;
    return true;
}

class LargeStatistics {
public:
    // The streamed passes run on Pool, which must outlive the object; the
    // results do not depend on its number of threads.
    explicit LargeStatistics(WorkerPool& Pool);

    // The squared distance correlation: SortedDistCorr when P = Q = 1,
    // StreamedDistCorr otherwise.
    CorrelationResult DistCorr(const SampleView& X, const SampleView& Y, const Controls& Control = {}) const;
    CorrelationResult StreamedDistCorr(const SampleView& X, const SampleView& Y,
                                       const Controls& Control = {}) const;

    // The bias-corrected distance correlation R* (stats/BiasCorrected.h) and
    // the partial distance correlation given Z (stats/PartialDistCorr.h), at
    // least 4 observations: sorted when every sample has one coordinate,
    // streamed otherwise (large/LargeBiasCorrected.cpp).
    CorrelationResult BcDistCorr(const SampleView& X, const SampleView& Y, const Controls& Control = {}) const;
    PartialResult PartialDistCorr(const SampleView& X, const SampleView& Y, const SampleView& Z,
                                  const Controls& Control = {}) const;
    // A side's U-centred variance and the unit its guard takes, as R* sees them.
    USideVariance USide(const SampleView& S, const Controls& Control = {}) const;

    // The distance coherence. The total needs the complex distances and is
    // streamed; the four part covariances are sorted when P = Q = 1.
    CoherenceResult DistCoh(const ComplexView& X, const ComplexView& Y, const Controls& Control = {}) const;

    // The similarity correlation at exponent Alpha and scales SX, SY.
    CorrelationResult SimCorr(const SampleView& X, const SampleView& Y, Real Alpha, Real SX, Real SY,
                              const Controls& Control = {}) const;

    // The similarity coherence at exponent Alpha and scales SX, SY.
    CoherenceResult SimCoh(const ComplexView& X, const ComplexView& Y, Real Alpha, Real SX, Real SY,
                           const Controls& Control = {}) const;

private:
    WorkerPool& Pool;
    PairStream Stream;
};

}  // namespace parvelin::large
