/*
 * Hands the long steps of a job their controls and passes their progress on at a limited pace.
 * Fit, Large and Permutations each build a step's options from the cancel flag and, if there is a
 * receiver, a callback that turns the step's own progress into a JobProgress and calls Tell. Tell
 * drops updates that come too soon, judged by a Pace that copies of the control share, so steps
 * started from one control are paced together.
 */
#include "run/JobControl.h"

#include <utility>

#include "core/Cancelled.h"

namespace parvelin {
namespace {

// A few updates a second: a display keeps up, and a fast step is not slowed
// by its own reports.
constexpr std::chrono::milliseconds Interval{200};

}  // namespace

std::string JobProgress::Text() const {
    switch (Phase) {
    case JobPhase::FittingScales:
        return "fitting scales";
    case JobPhase::Permutations:
        return "permutation " + std::to_string(Done) + " of " + std::to_string(Total);
    case JobPhase::Units:
        return "unit " + std::to_string(Done) + " of " + std::to_string(Total);
    case JobPhase::Computing:
        break;
    }
    return "computing";
}

JobControl::JobControl(const std::atomic<bool>* Cancel, std::function<void(const JobProgress&)> Progress,
                       JobShares Shares)
    : Cancel(Cancel), Progress(std::move(Progress)), Share(std::move(Shares)), Paced(std::make_shared<Pace>()) {}

void JobControl::Check() const {
    if (Stopped()) throw Cancelled();
}

void JobControl::Tell(const JobProgress& Now) const {
    // A default-made control has no Pace, so this return must come before Paced is used.
    if (!Progress) return;
    // Without the Total > 0 test, an update with no counts (0 of 0) would look like the last one
    // and escape the pacing.
    const bool Last = Now.Fraction >= 1 || (Now.Total > 0 && Now.Done >= Now.Total);
    {
        // The lock covers the pace alone. The receiver runs after its release, so a slow one does
        // not block other threads here, but it may be called from several threads at once.
        const std::lock_guard<std::mutex> Lock(Paced->Guard);
        const auto Time = std::chrono::steady_clock::now();
        const bool First = !Paced->Last || Paced->Phase != Now.Phase;
        if (!First && !Last && Time - *Paced->Last < Interval) return;
        Paced->Last = Time;
        Paced->Phase = Now.Phase;
    }
    Progress(Now);
}

FitOptions JobControl::Fit() const {
    FitOptions Options;
    Options.Cancel = Cancel;
    if (Progress)
        Options.Progress = [Self = *this](const FitProgress& Now) {
            JobProgress Told;
            Told.Phase = JobPhase::FittingScales;
            Told.Fit = Now;
            Self.Tell(Told);
        };
    return Options;
}

large::Controls JobControl::Large() const {
    large::Controls Controls;
    Controls.Cancel = Cancel;
    Controls.Shares = Share.Passes;
    if (Progress)
        Controls.Progress = [Self = *this](double Fraction) {
            JobProgress Told;
            Told.Fraction = Fraction;
            Self.Tell(Told);
        };
    return Controls;
}

PermutationControls JobControl::Permutations(Quantity Measure) const {
    PermutationControls Controls;
    Controls.Cancel = Cancel;
    Controls.Shares = Share.Permutations;
    if (Progress)
        Controls.Progress = [Self = *this, Measure](const PermutationProgress& Now) {
            JobProgress Told;
            Told.Phase = JobPhase::Permutations;
            Told.Done = Now.Done;
            Told.Total = Now.Total;
            // 30 of 120 gives 0.25; without a Total the fraction is -1, which also avoids a
            // division by zero.
            Told.Fraction = Now.Total > 0 ? static_cast<double>(Now.Done) / static_cast<double>(Now.Total) : -1;
            Told.Measure = Measure;
            Self.Tell(Told);
        };
    return Controls;
}

}  // namespace parvelin
