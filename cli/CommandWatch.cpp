/*
 * Ties a command's work to its progress line and to the flag that stops it. Every observer step
 * checks the flag before it is forwarded, so after an interruption the next observer sees no
 * further step. Job carries the same flag, and its callback hands each progress report to Draw.
 */
#include "cli/CommandWatch.h"

#include <string>
#include <utility>

#include "core/Cancelled.h"
#include "run/NumberText.h"

namespace parvelin {
namespace {

// The line of each phase, in the tool's words.
void Draw(ProgressBar& Bar, const JobProgress& Now) {
    switch (Now.Phase) {
    case JobPhase::FittingScales:
        Bar.Status("scale fit: pass " + std::to_string(Now.Fit.Pass) + ", " + std::to_string(Now.Fit.TotalEvaluations) +
                   " evaluations, best " + RealToStr(Now.Fit.BestMeasure, "."));
        return;
    case JobPhase::Permutations:
        // A report in this phase must name its measure, since it is dereferenced here.
        Bar.Fraction(Now.Fraction, "permutation test of " + std::string(QuantityName(*Now.Measure)));
        return;
    case JobPhase::Units:
        Bar.Fraction(Now.Fraction, "units " + std::to_string(Now.Done) + " of " + std::to_string(Now.Total));
        return;
    case JobPhase::Computing:
        Bar.Fraction(Now.Fraction, "computing");
        return;
    }
}

}  // namespace

// Flag stays null and Next stays at Quiet, so Check never throws.
CommandWatch::CommandWatch() : Bar(std::make_unique<ProgressBar>(stderr, false)) {}

// Bar is declared before Job and so exists when the callback takes its address. A null Stream
// gives a bar on stderr that is switched off.
CommandWatch::CommandWatch(const std::atomic<bool>* Interrupt, std::FILE* Stream, bool ShowProgress,
                           RunObserver& Next, JobShares Shares)
    : Flag(Interrupt),
      Next(&Next),
      Bar(std::make_unique<ProgressBar>(Stream ? Stream : stderr, Stream && ShowProgress)),
      Job(Interrupt, [Line = Bar.get()](const JobProgress& Now) { Draw(*Line, Now); }, std::move(Shares)) {}

void CommandWatch::Check() const {
    if (Flag != nullptr && Flag->load()) throw Cancelled();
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

}  // namespace parvelin
