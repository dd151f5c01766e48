// Records what a run hands out for its plot, while another observer (the
// window's fields, say) hears of every step as before.
#pragma once

#include <optional>
#include <string>

#include "run/Run.h"
#include "plot/PlotRecord.h"

namespace parvelin {

class SampleRecorder : public RunObserver {
public:
    explicit SampleRecorder(std::string Title);
    SampleRecorder(std::string Title, RunObserver& Next);

    void InputRead(Quantity What, Real Value) override;
    void ResultComputed(Quantity What, Real Value) override;
    void SampleMade(const RunSample& Sample) override;

    // The record once the run has made its sample, with every measure
    // computed since; none while the run has made no sample.
    const std::optional<PlotRecord>& Record() const { return Made; }

private:
    std::string Title;
    RunObserver Quiet;
    RunObserver& Next;
    std::optional<Real> Noise;
    std::optional<PlotRecord> Made;
};

}  // namespace parvelin
