#include "plot/SampleRecorder.h"

#include <utility>

namespace parvelin {

SampleRecorder::SampleRecorder(std::string Title) : Title(std::move(Title)), Next(Quiet) {}

SampleRecorder::SampleRecorder(std::string Title, RunObserver& Next) : Title(std::move(Title)), Next(Next) {}

void SampleRecorder::InputRead(Quantity What, Real Value) {
    if (What == Quantity::Noise) Noise = Value;
    Next.InputRead(What, Value);
}

void SampleRecorder::ResultComputed(Quantity What, Real Value) {
    if (Made) Made->Measures.push_back({What, Value});
    Next.ResultComputed(What, Value);
}

void SampleRecorder::SampleMade(const RunSample& Sample) {
    Made = PlotRecord{Title, Sample, Noise, {}};
    Next.SampleMade(Sample);
}

}  // namespace parvelin
