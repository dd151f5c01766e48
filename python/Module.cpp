// The compiled core of the parvelin package: numpy arrays in, the analysis of
// the tool's stats command run on them, its record out as numpy longdouble
// arrays, every computation off the GIL and stopped by Ctrl-C. Names,
// records, checks and documentation live in the Python layer
// (parvelin/__init__.py), which is what users call.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <climits>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "run/Analysis.h"
#include "run/PermutationTests.h"
#include "core/FloatErrors.h"
#include "permutation/PermutationRun.h"
#include "python/CancelObserver.h"
#include "python/Interruptible.h"

namespace py = pybind11;
using namespace parvelin;
using namespace parvelin::python;

namespace {

// Rows by columns of Reals; the Python layer has already made every sample
// two-dimensional, finite and of long double.
using RealArray = py::array_t<Real, py::array::c_style | py::array::forcecast>;

SampleMatrix MatrixOf(const RealArray& A) {
    if (A.ndim() != 2) throw std::invalid_argument("a sample must be a two-dimensional array");
    if (A.shape(0) > INT_MAX || A.shape(1) > INT_MAX)
        throw std::invalid_argument("a sample may have at most " + std::to_string(INT_MAX) + " rows and columns");
    const int P = static_cast<int>(A.shape(1));
    return CopyOf(SampleView{static_cast<int>(A.shape(0)), P, A.data(), P});
}

// Real sides, or complex ones when the imaginary parts are given.
RunSample SampleOf(const RealArray& XRe, const std::optional<RealArray>& XIm, const RealArray& YRe,
                   const std::optional<RealArray>& YIm) {
    RunSample S;
    S.Complex = XIm.has_value();
    if (!S.Complex) {
        S.X = MatrixOf(XRe);
        S.Y = MatrixOf(YRe);
        return S;
    }
    S.XRe = MatrixOf(XRe);
    S.XIm = MatrixOf(*XIm);
    S.YRe = MatrixOf(YRe);
    S.YIm = MatrixOf(*YIm);
    return S;
}

// One measure; Parameters holds alpha, sx and sy: an array, so that a
// longdouble passes without a detour through a Python float. A test of no
// permutations is none.
AnalysisOptions OptionsOf(const std::string& Measure, const RealArray& Parameters, bool Fit,
                          std::int64_t Permutations, std::uint32_t Seed) {
    if (Measure != "distance" && Measure != "similarity")
        throw std::invalid_argument("measure: \"" + Measure + "\" is neither distance nor similarity");
    if (Parameters.size() != 3) throw std::invalid_argument("parameters: alpha, sx and sy are needed");
    AnalysisOptions O;
    O.Distance = Measure == "distance";
    O.Similarity = !O.Distance;
    O.Alpha = Parameters.data()[0];
    O.SX = Parameters.data()[1];
    O.SY = Parameters.data()[2];
    O.Fit = Fit;
    O.Permutations = Permutations;
    O.PermutationSeed = Seed;
    return O;
}

py::array_t<Real> ArrayOf(const std::vector<Real>& Values) {
    py::array_t<Real> A(static_cast<py::ssize_t>(Values.size()));
    for (std::size_t I = 0; I < Values.size(); ++I) A.mutable_data()[I] = Values[I];
    return A;
}

// The measure's values in the order computed: the correlation, or the
// coherence's total, real and imaginary share; without the fitted scales.
py::array_t<Real> MeasuredOf(const AnalysisRecord& Record) {
    std::vector<Real> Values;
    for (const Reading& R : Record.Results)
        if (R.What != Quantity::SX && R.What != Quantity::SY) Values.push_back(R.Value);
    return ArrayOf(Values);
}

py::object PValuesOf(const AnalysisRecord& Record) {
    if (!Record.Permutations) return py::none();
    std::vector<Real> Values;
    for (const PValue& P : Record.Permutations->PValues) Values.push_back(P.Value);
    return ArrayOf(Values);
}

// The fitted scales, their logarithms and the minimum (minus the fitted
// measure), and the evaluations of the two searches.
py::object FitOf(const AnalysisRecord& Record) {
    if (!Record.Fit) return py::none();
    const ScaleFitSummary& Fit = *Record.Fit;
    const std::vector<Real> Values = {Fit.SX, Fit.SY, Fit.Correlation.LogSX, Fit.Correlation.LogSY, Fit.R()};
    return py::make_tuple(ArrayOf(Values), Fit.Covariance.Evaluations, Fit.Correlation.Evaluations);
}

// The measures that are 0 by the variance threshold although the side is not
// constant: (measure, "distance" or "similarity", 0 for x or 1 for y, variance).
py::list GuardedOf(const AnalysisRecord& Record) {
    py::list Guarded;
    for (const GuardedVariance& G : Record.Guarded)
        Guarded.append(py::make_tuple(QuantityName(G.What), G.Similarity ? "similarity" : "distance", G.Side,
                                      ArrayOf({G.Variance})));
    return Guarded;
}

py::tuple Analyze(const RealArray& XRe, const std::optional<RealArray>& XIm, const RealArray& YRe,
                  const std::optional<RealArray>& YIm, const std::string& Measure, const RealArray& Parameters,
                  bool Fit, std::int64_t Permutations, std::uint32_t Seed) {
    RunSample Sample = SampleOf(XRe, XIm, YRe, YIm);
    const AnalysisOptions Options = OptionsOf(Measure, Parameters, Fit, Permutations, Seed);
    AnalysisRecord Record;
    RunInterruptibly([&](const std::atomic<bool>& Cancel) {
        CancelObserver Observer(Cancel);
        Engine E(AnalysisPath(Sample.N()));
        Record = AnalyzeSample(std::move(Sample), Options, E, Observer);
    });
    return py::make_tuple(MeasuredOf(Record), PValuesOf(Record), FitOf(Record), GuardedOf(Record));
}

}  // namespace

PYBIND11_MODULE(_core, m) {
    m.doc() = "The compiled core of parvelin; call the functions of the parvelin package instead.";
    py::register_exception_translator([](std::exception_ptr Raised) {
        try {
            if (Raised) std::rethrow_exception(Raised);
        } catch (const FloatError& Error) {
            PyErr_SetString(PyExc_FloatingPointError, Error.what());
        }
    });
    m.attr("VERSION") = PARVELIN_VERSION;
    m.attr("LARGE_SAMPLE_ROWS") = MaxN;
    m.attr("MAX_PERMUTATIONS") = MaxPermutations;
    m.attr("MAX_PERMUTATION_ROWS") = MaxPermutationRows;
    m.def("analyze", &Analyze, py::arg("x_re"), py::arg("x_im"), py::arg("y_re"), py::arg("y_im"),
          py::arg("measure"), py::arg("parameters"), py::arg("fit"), py::arg("permutations"), py::arg("seed"),
          "(values, p-values, fit, guarded) of one measure as the tool's stats command analyses a sample: values "
          "the correlation or the coherence's total, real and imaginary share; p-values None without "
          "permutations; fit None or ([sx, sy, log_sx, log_sy, minimum], covariance evaluations, correlation "
          "evaluations); guarded the measures that are 0 by the variance threshold.");
}
