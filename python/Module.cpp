// The compiled core of the parvelin package: numpy arrays in, the analysis of
// the tool's stats command run on them (every measure and test of it), its record out as numpy longdouble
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
#include "run/CancelObserver.h"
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

// Real sides, or complex ones when the imaginary parts are given; Z, of the
// partial measure, is real.
RunSample SampleOf(const RealArray& XRe, const std::optional<RealArray>& XIm, const RealArray& YRe,
                   const std::optional<RealArray>& YIm, const std::optional<RealArray>& Z) {
    RunSample S;
    S.Complex = XIm.has_value();
    if (!S.Complex) {
        S.X = MatrixOf(XRe);
        S.Y = MatrixOf(YRe);
        if (Z) S.Z = MatrixOf(*Z);
        return S;
    }
    S.XRe = MatrixOf(XRe);
    S.XIm = MatrixOf(*XIm);
    S.YRe = MatrixOf(YRe);
    S.YIm = MatrixOf(*YIm);
    return S;
}

IndependenceTest TestNamed(const std::string& Test) {
    if (Test == "permutation") return IndependenceTest::Permutation;
    if (Test == "t") return IndependenceTest::T;
    if (Test == "chi-square") return IndependenceTest::ChiSquare;
    throw std::invalid_argument("test: \"" + Test + "\" is none of permutation, t and chi-square");
}

// One measure, by its name in the tool's --measure, tested with the given
// permutations (none: no permutation test) and refitted on each with Fit.
AnalysisOptions MeasureOptions(const std::string& Measure, bool Fit, std::int64_t Permutations) {
    if (Measure != "distance" && Measure != "similarity" && Measure != "bias-corrected" && Measure != "partial")
        throw std::invalid_argument("measure: \"" + Measure +
                                    "\" is none of distance, bias-corrected, partial and similarity");
    AnalysisOptions O;
    O.Distance = Measure == "distance";
    O.Similarity = Measure == "similarity";
    O.BiasCorrected = Measure == "bias-corrected";
    O.Partial = Measure == "partial";
    O.Fit = Fit;
    O.Permutations = Permutations;
    return O;
}

// The measure's options; Parameters holds alpha, sx and sy: an array, so
// that a longdouble passes without a detour through a Python float.
AnalysisOptions OptionsOf(const std::string& Measure, const RealArray& Parameters, bool Fit,
                          std::int64_t Permutations, std::uint32_t Seed, const std::string& Test) {
    AnalysisOptions O = MeasureOptions(Measure, Fit, Permutations);
    if (Parameters.size() != 3) throw std::invalid_argument("parameters: alpha, sx and sy are needed");
    O.Alpha = Parameters.data()[0];
    O.SX = Parameters.data()[1];
    O.SY = Parameters.data()[2];
    O.Test = TestNamed(Test);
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

// The permutation test's p-values, or the t or chi-square test's.
py::object PValuesOf(const AnalysisRecord& Record) {
    if (Record.TestPValue) return ArrayOf({Record.TestPValue->Value});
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
// constant: (measure, "distance" or "similarity", 0 for x or 1 for y,
// variance, threshold, and for the bias-corrected and partial measure the
// variance and threshold once standardized, else None).
py::list GuardedOf(const AnalysisRecord& Record) {
    py::list Guarded;
    for (const GuardedVariance& G : Record.Guarded) {
        const py::object Standardized =
            G.StandardizedVariance
                ? py::object(py::make_tuple(ArrayOf({*G.StandardizedVariance}), ArrayOf({*G.StandardizedThreshold})))
                : py::object(py::none());
        Guarded.append(py::make_tuple(QuantityName(G.What), G.Similarity ? "similarity" : "distance", G.Side,
                                      ArrayOf({G.Variance}), ArrayOf({G.Threshold}), Standardized));
    }
    return Guarded;
}

// The partial measure's 0 by its definition: (0 for x or 1 for y, its R*
// with z).
py::list ExplainedOf(const AnalysisRecord& Record) {
    py::list Explained;
    for (const ExplainedByZ& E : Record.Explained) Explained.append(py::make_tuple(E.Side, ArrayOf({E.Correlation})));
    return Explained;
}

py::tuple Analyze(const RealArray& XRe, const std::optional<RealArray>& XIm, const RealArray& YRe,
                  const std::optional<RealArray>& YIm, const std::optional<RealArray>& Z, const std::string& Measure,
                  const RealArray& Parameters, bool Fit, std::int64_t Permutations, std::uint32_t Seed,
                  const std::string& Test) {
    RunSample Sample = SampleOf(XRe, XIm, YRe, YIm, Z);
    const AnalysisOptions Options = OptionsOf(Measure, Parameters, Fit, Permutations, Seed, Test);
    if (Sample.Complex && (Options.BiasCorrected || Options.Partial))
        throw std::invalid_argument("the bias-corrected and the partial measure take real samples");
    if (Options.Partial != Z.has_value())
        throw std::invalid_argument("z is the partial measure's, and the partial measure needs it");
    AnalysisRecord Record;
    RunInterruptibly([&](const std::atomic<bool>& Cancel) {
        CancelObserver Observer(&Cancel);
        Engine E(AnalysisPath(Sample.N()));
        Record = AnalyzeSample(std::move(Sample), Options, E, Observer);
    });
    return py::make_tuple(MeasuredOf(Record), PValuesOf(Record), FitOf(Record), GuardedOf(Record),
                          ExplainedOf(Record));
}

bool PermutationTestTooLargeFor(const std::string& Measure, bool Fit, std::int64_t Permutations, int Rows, int P,
                                int Q, bool Complex) {
    return PermutationTestTooLarge(MeasureOptions(Measure, Fit, Permutations), {Rows, P, Q, Complex});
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
    m.def("analyze", &Analyze, py::arg("x_re"), py::arg("x_im"), py::arg("y_re"), py::arg("y_im"), py::arg("z"),
          py::arg("measure"), py::arg("parameters"), py::arg("fit"), py::arg("permutations"), py::arg("seed"),
          py::arg("test"),
          "(values, p-values, fit, guarded, explained) of one measure (distance, bias-corrected, partial given z, "
          "or similarity) as the tool's stats command analyses a sample: values the correlation or the "
          "coherence's total, real and imaginary share; p-values None without a test (the permutation test's, "
          "or the t or chi-square test's of the bias-corrected measure); fit None or ([sx, sy, log_sx, log_sy, "
          "minimum], covariance evaluations, correlation evaluations); guarded the measures that are 0 by the "
          "variance threshold; explained the sides whose R* with z makes the partial measure 0.");
    m.def("permutation_test_too_large", &PermutationTestTooLargeFor, py::arg("measure"), py::arg("fit"),
          py::arg("permutations"), py::arg("rows"), py::arg("p"), py::arg("q"), py::arg("complex"),
          "Whether the measure's permutation test keeps N×N matrices of more than MAX_PERMUTATION_ROWS rows "
          "for a sample of this shape (p and q coordinates of x and y), which the tool refuses too.");
}
