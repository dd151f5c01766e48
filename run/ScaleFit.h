// The scale fit: the two scales of the similarity measure are fitted to a
// sample by two Hooke–Jeeves searches over their natural logarithms, the
// first maximising the covariance of the centred similarity matrices, the
// second, from where the first ended, the normalised measure (the
// correlation, or the total coherence of complex samples). One objective
// serves every sample: real or complex, of any number of coordinates.
#pragma once

#include <atomic>
#include <functional>

#include "core/Cancelled.h"
#include "core/SampleView.h"
#include "core/uVecMat.h"
#include "engine/Engine.h"

namespace parvelin {

enum class FitMeasure { Covariance, Correlation };

// The sample a fit measures: real X and Y (only the Re views are read), or
// complex ones.
struct FitSample {
    bool Complex = false;
    ComplexView X;
    ComplexView Y;
};

inline FitSample RealFitSample(const SampleView& X, const SampleView& Y) { return {false, {X, {}}, {Y, {}}}; }
inline FitSample ComplexFitSample(const ComplexView& X, const ComplexView& Y) { return {true, X, Y}; }

// What a search minimises: takes the log-scales A[1], A[2], replaces them by
// the scales, evaluates the measure, puts the logarithms back (so the search
// keeps ln(exp(a)), a up to rounding) and returns the negated measure. A scale
// that is not a finite Real raises a FloatError before the statistic runs.
Real FitObjective(Engine& E, const FitSample& Sample, Real Alpha, FitMeasure Measure, VVector& A);

// Where one search ended.
struct FitPass {
    Real LogSX = 0;       // the best log-scales
    Real LogSY = 0;
    Real StepSX = 0;      // the steps as last halved
    Real StepSY = 0;
    Real R = 0;           // the objective at the best point
    int Evaluations = 0;  // objective evaluations of the search
};

struct ScaleFitSummary {
    FitPass Covariance;   // first pass
    FitPass Correlation;  // second pass, from where the first ended
    Real SX = 1;          // the fitted scales, e to the second pass's log-scales
    Real SY = 1;

    // The minimum of the second pass: minus the fitted correlation or total
    // coherence.
    Real R() const { return Correlation.R; }
    int Evaluations() const { return Covariance.Evaluations + Correlation.Evaluations; }
};

// Where a fit stands after an evaluation.
struct FitProgress {
    int Pass = 1;               // 1 the covariance, 2 the normalised measure
    int Evaluations = 0;        // evaluations of this pass so far
    int TotalEvaluations = 0;   // of both passes
    Real BestMeasure = 0;       // the largest measure this pass has found so far
};

struct FitOptions {
    Real LogSX = 0;        // where the first search starts
    Real LogSY = 0;
    Real StepSX = 1;       // its first steps
    Real StepSY = 1;
    Real StopStep = 0.1L;  // either search stops when its largest step has been halved to this or less
    // Called after every evaluation; may be empty.
    std::function<void(const FitProgress&)> Progress;
    // Checked before every evaluation; a set flag ends the fit with Cancelled.
    const std::atomic<bool>* Cancel = nullptr;
};

ScaleFitSummary FitScales(Engine& E, const FitSample& Sample, Real Alpha, const FitOptions& Options = {});

}  // namespace parvelin
