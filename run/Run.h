// One experiment as a function of its inputs: the texts the user typed, the
// check box, and where the sample file goes. The run reads and checks each
// input at the step that needs it, in the order the user sees, so a text that
// holds no number stops the run exactly there and what the steps before did
// stays done (file written, measures reported). An observer hears of every
// step's outputs as they are computed; the result record holds the sample,
// every measure and the fit's summary.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "run/Quantity.h"
#include "run/RunTable.h"
#include "run/ShapeSample.h"
#include "run/ScaleFit.h"
#include "core/SampleView.h"
#include "engine/Engine.h"

namespace parvelin {

struct RunInputs {
    // The texts of the inputs (Quantity::Noise .. Quantity::Im) as typed, in
    // the notation of the two separators; at first the window's initial texts.
    std::array<std::string, InputCount> Texts = {"0", "2", "1", "1", "0.5", "-1"};
    std::string DecimalSeparator = ".";
    std::string ThousandSeparator = ",";
    bool FitScales = false;
    FitOptions Fit;          // start, steps, progress and cancel flag of a fit
    bool WriteFile = true;
    std::string OutputFolder;  // where the sample file goes; empty: the working directory

    std::string& Text(Quantity Input) { return Texts[static_cast<int>(Input)]; }
    const std::string& Text(Quantity Input) const { return Texts[static_cast<int>(Input)]; }
};

struct Reading {
    Quantity What;
    Real Value;
};

struct RunResult {
    RunSample Sample;
    std::vector<Reading> Inputs;   // in the order they were read
    std::vector<Reading> Results;  // in the order they were computed
    std::optional<ScaleFitSummary> Fit;

    // The value of a result; 0 if the run has none of that name.
    Real Result(Quantity What) const;
};

class RunObserver {
public:
    virtual ~RunObserver() = default;

    virtual void InputRead(Quantity, Real) {}
    // A result (or a fitted scale) as soon as it is known.
    virtual void ResultComputed(Quantity, Real) {}
    // The sample, once generated and noised, before the file is written.
    virtual void SampleMade(const RunSample&) {}
};

// The path of the row's sample file for these inputs.
std::string SampleFilePath(const RunRow& Row, const RunInputs& Inputs);

// Runs the experiment on the engine (its generator draws the random shapes
// and the noise). Errors escape as they are raised: InvalidFloat for a text,
// FileError for the sample file, FloatError for the computations,
// Cancelled when the fit's cancel flag is set.
RunResult RunExperiment(const RunRow& Row, const RunInputs& Inputs, Engine& E, RunObserver& Observer);

}  // namespace parvelin
