// Records what a run hands out for its plot, while another observer (the
// window's fields, say) hears of every step as before.
#pragma once

#include <optional>
#include <string>

#include "run/Run.h"
#include "run/RunTable.h"
#include "plot/PlotRecord.h"

namespace parvelin {

class SampleRecorder : public RunObserver {
public:
    // For a table: its name is the title, its columns keep their own units.
    explicit SampleRecorder(std::string Title);
    // For a run of Row: its caption is the title.
    explicit SampleRecorder(const RunRow& Row);
    SampleRecorder(const RunRow& Row, RunObserver& Next);
    // It hands itself out as an observer, and holds one: a copy would leave
    // both pointing at the original.
    SampleRecorder(const SampleRecorder&) = delete;
    SampleRecorder& operator=(const SampleRecorder&) = delete;

    void InputRead(Quantity What, Real Value) override;
    void ResultComputed(Quantity What, Real Value) override;
    void SampleMade(const RunSample& Sample) override;

    // The record once the run has made its sample, with every measure
    // computed since; none while the run has made no sample.
    const std::optional<PlotRecord>& Record() const { return Made; }

private:
    SampleRecorder(std::string Title, bool SharedUnit, RunObserver* Next);

    std::string Title;
    bool SharedUnit;
    RunObserver Quiet;
    RunObserver& Next;
    std::optional<Real> Noise;
    std::optional<PlotRecord> Made;
};

}  // namespace parvelin
