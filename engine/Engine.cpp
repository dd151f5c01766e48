#include "engine/Engine.h"

#include "fast/FastLoops.h"
#include "large/LargeStatistics.h"

namespace parvelin {

Engine::Engine(StatisticsPath Path) : Chosen(Path) {}

Engine::~Engine() = default;

fast::FastLoops& Engine::Fast() {
    if (!FastPath) FastPath = std::make_unique<fast::FastLoops>(ReferencePath);
    return *FastPath;
}

large::LargeStatistics& Engine::Large() {
    if (!LargePath) LargePath = std::make_unique<large::LargeStatistics>();
    return *LargePath;
}

CorrelationResult Engine::DistCorr(const SampleView& X, const SampleView& Y) {
    switch (Chosen) {
    case StatisticsPath::Fast: return Fast().DistCorr(X, Y);
    case StatisticsPath::Large: return Large().DistCorr(X, Y, LargeControls);
    case StatisticsPath::Reference: break;
    }
    return ReferencePath.DistCorr(X, Y);
}

CoherenceResult Engine::DistCoh(const ComplexView& X, const ComplexView& Y) {
    switch (Chosen) {
    case StatisticsPath::Fast: return Fast().DistCoh(X, Y);
    case StatisticsPath::Large: return Large().DistCoh(X, Y, LargeControls);
    case StatisticsPath::Reference: break;
    }
    return ReferencePath.DistCoh(X, Y);
}

CorrelationResult Engine::SimCorr(const SampleView& X, const SampleView& Y, Real Alpha, Real SX, Real SY) {
    switch (Chosen) {
    case StatisticsPath::Fast: return Fast().SimCorr(X, Y, Alpha, SX, SY);
    case StatisticsPath::Large: return Large().SimCorr(X, Y, Alpha, SX, SY, LargeControls);
    case StatisticsPath::Reference: break;
    }
    return ReferencePath.SimCorr(X, Y, Alpha, SX, SY);
}

CoherenceResult Engine::SimCoh(const ComplexView& X, const ComplexView& Y, Real Alpha, Real SX, Real SY) {
    switch (Chosen) {
    case StatisticsPath::Fast: return Fast().SimCoh(X, Y, Alpha, SX, SY);
    case StatisticsPath::Large: return Large().SimCoh(X, Y, Alpha, SX, SY, LargeControls);
    case StatisticsPath::Reference: break;
    }
    return ReferencePath.SimCoh(X, Y, Alpha, SX, SY);
}

Engine& DefaultEngine() {
    static Engine Default;
    return Default;
}

}  // namespace parvelin
