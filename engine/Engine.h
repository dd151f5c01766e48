// The engine: one object that owns everything a computation needs — the work
// storage of the statistics, sized by the samples it is given, the kept
// kernels of the fast path and its helper thread, and a random generator.
// Several engines may live in one process and compute at the same time on
// different threads; one engine serves one thread at a time.
#pragma once

#include <memory>

#include "core/RandomGenerator.h"
#include "core/SampleView.h"
#include "stats/Results.h"

namespace parvelin {

// Which loops compute the statistics: the straightforward reference loops,
// or the fast path that returns the same bits.
enum class StatisticsPath { Fast, Reference };

class Engine {
public:
    explicit Engine(StatisticsPath Path = StatisticsPath::Fast);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    StatisticsPath Path() const { return Chosen; }

    // The squared distance correlation of X and Y (same N, any P and Q).
    CorrelationResult DistCorr(const SampleView& X, const SampleView& Y);

    // The distance coherence of two complex samples.
    CoherenceResult DistCoh(const ComplexView& X, const ComplexView& Y);

    // The similarity correlation at exponent Alpha and scales SX, SY.
    CorrelationResult SimCorr(const SampleView& X, const SampleView& Y, Real Alpha, Real SX, Real SY);

    // The similarity coherence at exponent Alpha and scales SX, SY.
    CoherenceResult SimCoh(const ComplexView& X, const ComplexView& Y, Real Alpha, Real SX, Real SY);

    RandomGenerator& Generator() { return Random; }

private:
    struct Work;

    StatisticsPath Chosen;
    RandomGenerator Random;
    std::unique_ptr<Work> Storage;
};

}  // namespace parvelin
