#include "engine/Engine.h"

#include "fast/FastLoops.h"

namespace parvelin {

Engine::Engine(StatisticsPath Path) : Chosen(Path) {}

Engine::~Engine() = default;

fast::FastLoops& Engine::Fast() {
    if (!FastPath) FastPath = std::make_unique<fast::FastLoops>(ReferencePath);
    return *FastPath;
}

CorrelationResult Engine::DistCorr(const SampleView& X, const SampleView& Y) {
    return Chosen == StatisticsPath::Fast ? Fast().DistCorr(X, Y) : ReferencePath.DistCorr(X, Y);
}

CoherenceResult Engine::DistCoh(const ComplexView& X, const ComplexView& Y) {
    return Chosen == StatisticsPath::Fast ? Fast().DistCoh(X, Y) : ReferencePath.DistCoh(X, Y);
}

CorrelationResult Engine::SimCorr(const SampleView& X, const SampleView& Y, Real Alpha, Real SX, Real SY) {
    return Chosen == StatisticsPath::Fast ? Fast().SimCorr(X, Y, Alpha, SX, SY)
                                          : ReferencePath.SimCorr(X, Y, Alpha, SX, SY);
}

CoherenceResult Engine::SimCoh(const ComplexView& X, const ComplexView& Y, Real Alpha, Real SX, Real SY) {
    return Chosen == StatisticsPath::Fast ? Fast().SimCoh(X, Y, Alpha, SX, SY)
                                          : ReferencePath.SimCoh(X, Y, Alpha, SX, SY);
}

Engine& DefaultEngine() {
    static Engine Default;
    return Default;
}

}  // namespace parvelin
