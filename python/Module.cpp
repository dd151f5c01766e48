// The compiled core of the parvelin package: numpy arrays in, the engine's
// results out as numpy longdouble arrays, every computation off the GIL and
// stopped by Ctrl-C. Names, records, checks and documentation live in the
// Python layer (parvelin/__init__.py), which is what users call.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <climits>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/FloatErrors.h"
#include "permutation/PermutationRun.h"
#include "python/Interruptible.h"
#include "python/Measures.h"

namespace py = pybind11;
using namespace parvelin;
using namespace parvelin::python;

namespace {

// Rows by columns of Reals; the Python layer has already made every sample
// two-dimensional, finite and of long double.
using RealArray = py::array_t<Real, py::array::c_style | py::array::forcecast>;

SampleView ViewOf(const RealArray& A) {
    if (A.ndim() != 2) throw std::invalid_argument("a sample must be a two-dimensional array");
    if (A.shape(0) > INT_MAX || A.shape(1) > INT_MAX)
        throw std::invalid_argument("a sample may have at most " + std::to_string(INT_MAX) + " rows and columns");
    const int P = static_cast<int>(A.shape(1));
    return {static_cast<int>(A.shape(0)), P, A.data(), P};
}

Sides SidesOf(const RealArray& XRe, const std::optional<RealArray>& XIm, const RealArray& YRe,
              const std::optional<RealArray>& YIm) {
    Sides S;
    S.Complex = XIm.has_value();
    S.X.Re = ViewOf(XRe);
    S.Y.Re = ViewOf(YRe);
    if (S.Complex) {
        S.X.Im = ViewOf(*XIm);
        S.Y.Im = ViewOf(*YIm);
    }
    return S;
}

// Parameters holds alpha, sx and sy: an array, so that a longdouble passes
// without a detour through a Python float.
MeasureRequest RequestOf(const std::string& Kind, const RealArray& Parameters, bool Fit) {
    if (Kind != "distance" && Kind != "similarity")
        throw std::invalid_argument("measure: \"" + Kind + "\" is neither distance nor similarity");
    if (Parameters.size() != 3) throw std::invalid_argument("parameters: alpha, sx and sy are needed");
    MeasureRequest R;
    R.Kind = Kind == "distance" ? MeasureKind::Distance : MeasureKind::Similarity;
    R.Alpha = Parameters.data()[0];
    R.SX = Parameters.data()[1];
    R.SY = Parameters.data()[2];
    R.Fit = Fit;
    return R;
}

py::array_t<Real> ArrayOf(const std::vector<Real>& Values) {
    py::array_t<Real> A(static_cast<py::ssize_t>(Values.size()));
    for (std::size_t I = 0; I < Values.size(); ++I) A.mutable_data()[I] = Values[I];
    return A;
}

// The fitted scales, their logarithms and the minimum (minus the fitted
// measure), and the evaluations of the two searches.
py::object FitOf(const std::optional<ScaleFitSummary>& Fit) {
    if (!Fit) return py::none();
    const std::vector<Real> Values = {Fit->SX, Fit->SY, Fit->Correlation.LogSX, Fit->Correlation.LogSY, Fit->R()};
    return py::make_tuple(ArrayOf(Values), Fit->Covariance.Evaluations, Fit->Correlation.Evaluations);
}

py::tuple MeasureBinding(const RealArray& XRe, const std::optional<RealArray>& XIm, const RealArray& YRe,
                         const std::optional<RealArray>& YIm, const std::string& Kind, const RealArray& Parameters,
                         bool Fit) {
    const Sides S = SidesOf(XRe, XIm, YRe, YIm);
    const MeasureRequest R = RequestOf(Kind, Parameters, Fit);
    Measured Out;
    RunInterruptibly([&](const std::atomic<bool>& Cancel) { Out = Measure(S, R, Cancel); });
    return py::make_tuple(ArrayOf(Out.Values), FitOf(Out.Fit));
}

py::tuple TestBinding(const RealArray& XRe, const std::optional<RealArray>& XIm, const RealArray& YRe,
                      const std::optional<RealArray>& YIm, const std::string& Kind, const RealArray& Parameters,
                      bool Fit, std::int64_t Permutations, std::uint32_t Seed) {
    const Sides S = SidesOf(XRe, XIm, YRe, YIm);
    const MeasureRequest R = RequestOf(Kind, Parameters, Fit);
    Tested Out;
    RunInterruptibly(
        [&](const std::atomic<bool>& Cancel) { Out = TestIndependence(S, R, {Permutations, Seed}, Cancel); });
    return py::make_tuple(ArrayOf(Out.Statistic.Values), ArrayOf(Out.PValues), FitOf(Out.Statistic.Fit));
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
    m.def("measure", &MeasureBinding, py::arg("x_re"), py::arg("x_im"), py::arg("y_re"), py::arg("y_im"),
          py::arg("kind"), py::arg("parameters"), py::arg("fit"),
          "(values, fit) of one measure: values the correlation or the coherence's total, real and imaginary "
          "share; fit None or ([sx, sy, log_sx, log_sy, minimum], covariance evaluations, correlation "
          "evaluations).");
    m.def("independence_test", &TestBinding, py::arg("x_re"), py::arg("x_im"), py::arg("y_re"), py::arg("y_im"),
          py::arg("kind"), py::arg("parameters"), py::arg("fit"), py::arg("permutations"), py::arg("seed"),
          "(values, p-values, fit) of a measure and its permutation test.");
}
