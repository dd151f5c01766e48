#include "cli/CommandWatch.h"

#include <string>

#include "run/NumberText.h"

namespace parvelin {

CommandWatch::CommandWatch() : Bar(std::make_unique<ProgressBar>(stderr, false)) {}

CommandWatch::CommandWatch(const std::atomic<bool>* Interrupt, std::FILE* Stream, bool ShowProgress,
                           RunObserver& Next, PermutationShares* Shares, large::PassShares* Passes)
    : Flag(Interrupt),
      Next(&Next),
      Shares(Shares),
      Passes(Passes),
      Bar(std::make_unique<ProgressBar>(Stream ? Stream : stderr, Stream && ShowProgress)) {}

void CommandWatch::Check() const {
    if (Flag != nullptr && Flag->load()) throw Interrupted();
}

void CommandWatch::InputRead(Quantity What, Real Value) {
    Check();
    Next->InputRead(What, Value);
}

void CommandWatch::ResultComputed(Quantity What, Real Value) {
    Check();
    Next->ResultComputed(What, Value);
}

void CommandWatch::SampleMade(const RunSample& Sample) {
    Check();
    Next->SampleMade(Sample);
}

FitOptions CommandWatch::Fit() {
    FitOptions Options;
    Options.Cancel = Flag;
    Options.Progress = [this](const FitProgress& Now) {
        Bar->Status("scale fit: pass " + std::to_string(Now.Pass) + ", " + std::to_string(Now.TotalEvaluations) +
                    " evaluations, best " + RealToStr(Now.BestMeasure, "."));
    };
    return Options;
}

large::Controls CommandWatch::Large() {
    large::Controls Controls;
    Controls.Cancel = Flag;
    Controls.Shares = Passes;
    Controls.Progress = [this](double Done) { Bar->Fraction(Done, "computing"); };
    return Controls;
}

PermutationControls CommandWatch::Permutations(Quantity Measure) {
    const std::string What = QuantityName(Measure);
    PermutationControls Controls;
    Controls.Cancel = Flag;
    Controls.Shares = Shares;
    Controls.Progress = [this, What](const PermutationProgress& Now) {
        Bar->Fraction(static_cast<double>(Now.Done) / static_cast<double>(Now.Total), "permutation test of " + What);
    };
    return Controls;
}

}  // namespace parvelin
