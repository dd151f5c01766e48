// What a front end hands a job besides its request: a flag that stops it, a
// receiver of its progress, and, when the job is one of several processes'
// (MPI ranks), how they share its work. One control serves every job (an
// analysis, a run, a study) and every step in it: it hands each long step the
// controls that step takes, and passes their progress on, a few updates a
// second, with the phase named.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "run/Quantity.h"
#include "run/ScaleFit.h"
#include "large/Controls.h"
#include "large/PassShares.h"
#include "permutation/PermutationRun.h"
#include "table/SampleTable.h"

namespace parvelin {

class StudyShares;

enum class JobPhase {
    Computing,     // a statistic on the large-sample paths
    FittingScales,
    Permutations,  // a permutation test
    Units,         // a study's units
};

struct JobProgress {
    JobPhase Phase = JobPhase::Computing;
    // Of the phase, from 0 to 1; negative where it cannot be told (a fit).
    double Fraction = -1;
    // Permutations or units done of all (of this process's share).
    long long Done = 0;
    long long Total = 0;
    std::optional<Quantity> Measure;  // the measure a permutation test tests
    FitProgress Fit;                  // where a fit stands

    // The phase as a person reads it: "fitting scales", "permutation 120 of
    // 199", "computing", "unit 3 of 40".
    std::string Text() const;
};

// How the processes of a job share its work; empty: the process is alone.
struct JobShares {
    PermutationShares* Permutations = nullptr;
    large::PassShares* Passes = nullptr;
    StudyShares* Units = nullptr;
    // Reads a table once for the whole job: given the reading, which one
    // process does, returns the table on every process.
    std::function<SampleTable(const std::function<SampleTable()>& Read)> Table;
};

class JobControl {
public:
    // Never stops, reports nothing, alone.
    JobControl() = default;
    explicit JobControl(const std::atomic<bool>* Cancel, std::function<void(const JobProgress&)> Progress = {},
                        JobShares Shares = {});

    const std::atomic<bool>* Flag() const { return Cancel; }
    bool Stopped() const { return Cancel != nullptr && Cancel->load(); }
    // Throws Cancelled once the flag is set.
    void Check() const;
    const JobShares& Shares() const { return Share; }

    // Passes Now on, unless the last update was a moment ago; the first and
    // the last of a phase always pass. From any thread.
    void Tell(const JobProgress& Now) const;

    // The controls of each long step, stopping on the flag and telling their
    // progress here; they hold a copy of this control, so they may outlive it.
    FitOptions Fit() const;
    large::Controls Large() const;
    PermutationControls Permutations(Quantity Measure) const;

private:
    // When the last update passed; shared by the copies of a control.
    struct Pace {
        std::mutex Guard;
        std::optional<std::chrono::steady_clock::time_point> Last;
        JobPhase Phase = JobPhase::Computing;
    };

    const std::atomic<bool>* Cancel = nullptr;
    std::function<void(const JobProgress&)> Progress;
    JobShares Share;
    std::shared_ptr<Pace> Paced;
};

}  // namespace parvelin
