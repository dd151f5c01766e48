/*
 * Routes each statistic to the loops of the path chosen at construction. The public statistics
 * wrap their arguments in a generic lambda and hand it to OnPath, which calls it with the matching
 * loops object. The fast and large objects are built on first use and kept for later calls,
 * without a lock, so two threads must not use one engine at once.
 */
#include "engine/Engine.h"

#include "fast/FastLoops.h"
#include "large/LargeStatistics.h"

namespace parvelin {

Engine::Engine(StatisticsPath Path, WorkerPool& Pool) : Chosen(Path), Workers(Pool) {}

// Defined here because the header only declares FastLoops and LargeStatistics, and unique_ptr
// needs the complete types to delete them.
Engine::~Engine() = default;

fast::FastLoops& Engine::Fast() {
    if (!FastPath) FastPath = std::make_unique<fast::FastLoops>(ReferencePath, Workers);
    return *FastPath;
}

large::LargeStatistics& Engine::Large() {
    if (!LargePath) LargePath = std::make_unique<large::LargeStatistics>(Workers);
    return *LargePath;
}

// Compute(Loops, Extra...) on the chosen path's loops; the large-sample
// paths also take the engine's controls.
template <typename Statistic>
auto Engine::OnPath(Statistic&& Compute) {
    // The return type is deduced, so every branch must give the same type and this template has to
    // stand above its callers.
    switch (Chosen) {
    case StatisticsPath::Fast: return Compute(Fast());
    case StatisticsPath::Large: return Compute(Large(), LargeControls);
    case StatisticsPath::Reference: break;
    }
    return Compute(ReferencePath);
}

StatisticMethod Engine::DistCorrMethod(const SampleView& X, const SampleView& Y) const {
    if (Chosen != StatisticsPath::Large) return StatisticMethod::Exact;
    return large::SortsDistCorr(X, Y) ? StatisticMethod::Sorted : StatisticMethod::Streamed;
}

StatisticMethod Engine::DistCohMethod() const {
    return Chosen == StatisticsPath::Large ? StatisticMethod::Streamed : StatisticMethod::Exact;
}

StatisticMethod Engine::SimilarityMethod() const { return DistCohMethod(); }

CorrelationResult Engine::DistCorr(const SampleView& X, const SampleView& Y) {
    // Controls is empty on the fast and reference paths and holds LargeControls on the large one,
    // so one lambda fits both signatures.
    return OnPath([&](auto& Loops, const auto&... Controls) { return Loops.DistCorr(X, Y, Controls...); });
}

CoherenceResult Engine::DistCoh(const ComplexView& X, const ComplexView& Y) {
    return OnPath([&](auto& Loops, const auto&... Controls) { return Loops.DistCoh(X, Y, Controls...); });
}

CorrelationResult Engine::SimCorr(const SampleView& X, const SampleView& Y, Real Alpha, Real SX, Real SY) {
    return OnPath(
        [&](auto& Loops, const auto&... Controls) { return Loops.SimCorr(X, Y, Alpha, SX, SY, Controls...); });
}

CoherenceResult Engine::SimCoh(const ComplexView& X, const ComplexView& Y, Real Alpha, Real SX, Real SY) {
    return OnPath(
        [&](auto& Loops, const auto&... Controls) { return Loops.SimCoh(X, Y, Alpha, SX, SY, Controls...); });
}

}  // namespace parvelin
