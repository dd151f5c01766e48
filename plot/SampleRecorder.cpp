#include "plot/SampleRecorder.h"

#include <utility>

namespace parvelin {
namespace {

// The test shapes are drawn in one unit on both axes, so that a circle is
// round. The sine's response spans three times its abscissa: at one scale
// it would fill a third of the width, so it keeps a scale per axis.
bool SharesUnit(const RunRow& Row) { return &Row != &RunRowOf(RunId::SineLine); }

}  // namespace

SampleRecorder::SampleRecorder(std::string Title) : SampleRecorder(std::move(Title), false, nullptr) {}

SampleRecorder::SampleRecorder(const RunRow& Row) : SampleRecorder(Row.Caption, SharesUnit(Row), nullptr) {}

SampleRecorder::SampleRecorder(const RunRow& Row, RunObserver& Next)
    : SampleRecorder(Row.Caption, SharesUnit(Row), &Next) {}

SampleRecorder::SampleRecorder(std::string Title, bool SharedUnit, RunObserver* Next)
    : Title(std::move(Title)), SharedUnit(SharedUnit), Next(Next ? *Next : Quiet) {}

void SampleRecorder::InputRead(Quantity What, Real Value) {
    if (What == Quantity::Noise) Noise = Value;
    Next.InputRead(What, Value);
}

void SampleRecorder::ResultComputed(Quantity What, Real Value) {
    if (Made) Made->Measures.push_back({What, Value});
    Next.ResultComputed(What, Value);
}

void SampleRecorder::SampleMade(const RunSample& Sample) {
    Made = PlotRecord{Title, Sample, Noise, {}, SharedUnit, {}, {}};
    Next.SampleMade(Sample);
}

}  // namespace parvelin
