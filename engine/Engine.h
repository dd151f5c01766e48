// The engine: one object that owns everything a computation needs — the work
// storage of the statistics, sized by the samples it is given, the kept
// kernels of the fast path, and a random generator — but the threads, which
// are those of the worker pool it is given. Several engines may live in one
// process and compute at the same time on different threads, sharing a pool
// or not; one engine serves one thread at a time.
#pragma once

#include <memory>
#include <utility>

#include "core/RandomGenerator.h"
#include "core/WorkerPool.h"
#include "core/SampleView.h"
#include "large/Controls.h"
#include "stats/ReferenceLoops.h"
#include "stats/Results.h"

namespace parvelin {

namespace fast {
class FastLoops;
}
namespace large {
class LargeStatistics;
}

// Which loops compute the statistics: the straightforward reference loops,
// the fast path that returns the same bits, or, for samples too large for
// N×N matrices, the large-sample paths (large/): sorted or streamed in O(N)
// memory, agreeing with the others to at least 13 significant digits.
enum class StatisticsPath { Fast, Reference, Large };

// How a statistic is computed: in the window's order of operations on N×N
// matrices (the fast and the reference path give the same bits), by sorting
// in O(N log N), or streamed over the pairs in O(N²) time and O(N) memory.
enum class StatisticMethod { Exact, Sorted, Streamed };

// Every statistic takes samples of the same N (any N >= 0 that fits in
// memory; the similarity statistics need N >= 2), any P and Q, and views of
// any stride; the real and imaginary parts of a complex sample have the same
// shape. A floating-point error surfaces as a FloatError with the message the
// user sees, and nothing non-finite is ever returned.
class Engine {
public:
    // Pool runs the split work of the fast and the large-sample paths; the
    // results do not depend on its number of threads. It must outlive the
    // engine.
    explicit Engine(StatisticsPath Path = StatisticsPath::Fast, WorkerPool& Pool = DefaultPool());
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    StatisticsPath Path() const { return Chosen; }

    // The pool the engine works on, for work beside it (a permutation test).
    WorkerPool& Pool() const { return Workers; }

    // How this engine computes each statistic of samples of these shapes.
    StatisticMethod DistCorrMethod(const SampleView& X, const SampleView& Y) const;
    // The distance coherence's total needs the complex distances, so it is
    // streamed on the large path like every similarity statistic.
    StatisticMethod DistCohMethod() const;
    StatisticMethod SimilarityMethod() const;

    // The squared distance correlation of X and Y.
    CorrelationResult DistCorr(const SampleView& X, const SampleView& Y);

    // The distance coherence of two complex samples.
    CoherenceResult DistCoh(const ComplexView& X, const ComplexView& Y);

    // The similarity correlation at exponent Alpha and scales SX, SY.
    CorrelationResult SimCorr(const SampleView& X, const SampleView& Y, Real Alpha, Real SX, Real SY);

    // The similarity coherence at exponent Alpha and scales SX, SY.
    CoherenceResult SimCoh(const ComplexView& X, const ComplexView& Y, Real Alpha, Real SX, Real SY);

    RandomGenerator& Generator() { return Random; }

    // The cancel flag and the progress receiver of the large-sample paths,
    // which take seconds to minutes; the other paths finish within a
    // fraction of a second and do not look at them.
    void SetLargeControls(large::Controls Controls) { LargeControls = std::move(Controls); }

private:
    fast::FastLoops& Fast();
    large::LargeStatistics& Large();
    template <typename Statistic>
    auto OnPath(Statistic&& Compute);

    StatisticsPath Chosen;
    WorkerPool& Workers;
    RandomGenerator Random;
    ReferenceLoops ReferencePath;
    std::unique_ptr<fast::FastLoops> FastPath;  // made on the first fast statistic
    std::unique_ptr<large::LargeStatistics> LargePath;
    large::Controls LargeControls;
};

}  // namespace parvelin
