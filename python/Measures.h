// What the Python module computes on a sample: one measure, as the tool's
// "stats" computes it on a table (the same path for the same number of rows,
// the same fit), with or without its permutation test. Free of Python, so
// that the module's compiled layer only converts arrays and exceptions.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

#include "run/ScaleFit.h"
#include "core/SampleView.h"

namespace parvelin::python {

enum class MeasureKind { Distance, Similarity };

// A sample whose sides are real (Im empty) or both complex.
struct Sides {
    bool Complex = false;
    ComplexView X;
    ComplexView Y;
};

struct MeasureRequest {
    MeasureKind Kind = MeasureKind::Distance;
    Real Alpha = 2;
    Real SX = 1;
    Real SY = 1;
    bool Fit = false;  // the similarity measure at scales fitted to the sample
};

struct Measured {
    // The correlation, or the coherence's total, real and imaginary share.
    std::vector<Real> Values;
    std::optional<ScaleFitSummary> Fit;
};

struct TestRequest {
    std::int64_t Permutations = 0;
    std::uint32_t Seed = 0;
};

struct Tested {
    Measured Statistic;
    std::vector<Real> PValues;  // one per value of the statistic
};

// Computes the measure; a set Cancel flag stops the large-sample paths and
// the fit with a Cancelled error, and FloatError carries a floating-point
// error's message.
Measured Measure(const Sides& Sample, const MeasureRequest& Request, const std::atomic<bool>& Cancel);

// The measure and its permutation test (at most MaxPermutationRows rows).
Tested TestIndependence(const Sides& Sample, const MeasureRequest& Request, const TestRequest& Test,
                        const std::atomic<bool>& Cancel);

}  // namespace parvelin::python
