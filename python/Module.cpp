// The compiled core of the parvelin package: numpy arrays in, the analysis of
// the tool's stats command run on them (every measure and test of it), its
// record out as numpy longdouble arrays, every computation off the GIL and
// stopped by Ctrl-C. Names, records, checks and documentation live in the
// Python layer (parvelin/__init__.py), which is what users call.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <climits>
#include <cmath>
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
#include "run/ThreadCount.h"
#include "python/Calls.h"
#include "python/Dependence.h"

namespace py = pybind11;
using namespace parvelin;
using namespace parvelin::python;

namespace {

// Up to this cost (rows² times coordinates times EntryCost) a computation
// takes well below a millisecond: handing half of it to another thread would
// cost more than it saves.
constexpr double OneThreadCost = 1 << 15;
// Up to this cost it ends within a few milliseconds, long before anyone
// would press Ctrl-C, so it runs on the calling thread.
constexpr double CallingThreadCost = 1 << 19;

// A side of a sample as the computation reads it: the caller's array (two-
// dimensional, of any numeric type, any order) converted to Reals, row by
// row, in the one copy the computation needs of it. The copy is made while
// the caller holds the GIL, so the caller may change the array once it has
// been taken; the computation moves it out.
class Side {
public:
    Side(const py::array& Given, bool Complex) : Complex(Complex) {
        if (Given.ndim() != 2) throw std::invalid_argument("a sample must be a two-dimensional array");
        if (Given.shape(0) > INT_MAX || Given.shape(1) > INT_MAX)
            throw std::invalid_argument("a sample may have at most " + std::to_string(INT_MAX) +
                                        " rows and columns");
        const int N = static_cast<int>(Given.shape(0)), P = static_cast<int>(Given.shape(1));
        const bool ComplexGiven = Given.dtype().kind() == 'c';
        Re = SampleMatrix(N, P);
        Fill(Re, ComplexGiven ? Given.attr("real") : Given);
        if (!Complex) return;
        Im = SampleMatrix(N, P);
        if (ComplexGiven) Fill(Im, Given.attr("imag"));
    }

    // (row, column) of the first value, in row order, that is not finite.
    std::optional<std::pair<int, int>> FirstNonFinite() const {
        for (int I = 1; I <= Re.N(); ++I)
            for (int K = 1; K <= Re.P(); ++K)
                if (!std::isfinite(Re(I, K)) || (Complex && !std::isfinite(Im(I, K)))) return std::pair{I - 1, K - 1};
        return std::nullopt;
    }

    bool IsComplex() const { return Complex; }
    int N() const { return Re.N(); }
    SampleMatrix TakeRe() { return std::move(Re); }
    SampleMatrix TakeIm() { return std::move(Im); }

private:
    // Numpy converts and copies the values into the matrix's own storage.
    static void Fill(SampleMatrix& Into, const py::object& Values) {
        if (Into.N() == 0 || Into.P() == 0) return;
        const auto Size = static_cast<py::ssize_t>(sizeof(Real));
        py::array_t<Real> View({static_cast<py::ssize_t>(Into.N()), static_cast<py::ssize_t>(Into.P())},
                               {Size * Into.P(), Size}, &Into(1, 1), py::none());
        py::module_::import("numpy").attr("copyto")(View, Values, py::arg("casting") = "unsafe");
    }

    bool Complex;
    SampleMatrix Re, Im;
};

RunSample SampleOf(Side& X, Side& Y, Side* Z) {
    RunSample S;
    S.Complex = X.IsComplex();
    if (!S.Complex) {
        S.X = X.TakeRe();
        S.Y = Y.TakeRe();
        if (Z) S.Z = Z->TakeRe();
        return S;
    }
    S.XRe = X.TakeRe();
    S.XIm = X.TakeIm();
    S.YRe = Y.TakeRe();
    S.YIm = Y.TakeIm();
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
AnalysisOptions OptionsOf(const std::string& Measure, const py::array_t<Real>& Parameters, bool Fit,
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

// The time of an entry of each measure beside the distance correlation's,
// as measured on the exact path (the similarity's exponentials, the
// U-statistics' stored matrices).
double EntryCost(const AnalysisOptions& O, bool Complex) {
    if (O.Similarity) return Complex ? 48 : 12;
    if (O.BiasCorrected || O.Partial) return 8;
    return Complex ? 2 : 1;
}

// Small work on the calling thread, and the smallest on one thread; the
// results are the same wherever the work runs.
CallPlan PlanOf(const RunSample& S, const AnalysisOptions& O, int Threads) {
    const int N = S.N();
    const int Coordinates = S.Complex ? 2 * (S.XRe.P() + S.YRe.P()) : S.X.P() + S.Y.P() + S.Z.P();
    const double Cost = static_cast<double>(N) * N * Coordinates * EntryCost(O, S.Complex);
    CallPlan Plan;
    Plan.Path = AnalysisPath(N);
    Plan.OnCallingThread = O.Permutations == 0 && !O.Fit && N <= MaxN && Cost <= CallingThreadCost;
    Plan.Threads = Cost <= OneThreadCost ? 1 : Threads;
    return Plan;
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

py::tuple Analyze(Side& X, Side& Y, Side* Z, const std::string& Measure, const py::array_t<Real>& Parameters,
                  bool Fit, std::int64_t Permutations, std::uint32_t Seed, const std::string& Test, int Threads) {
    const AnalysisOptions Options = OptionsOf(Measure, Parameters, Fit, Permutations, Seed, Test);
    if (X.IsComplex() && (Options.BiasCorrected || Options.Partial))
        throw std::invalid_argument("the bias-corrected and the partial measure take real samples");
    if (Options.Partial != (Z != nullptr))
        throw std::invalid_argument("z is the partial measure's, and the partial measure needs it");
    // Owned by the computation, which an interruption leaves to end by itself.
    struct Work {
        RunSample Sample;
        AnalysisOptions Options;
        AnalysisRecord Record;
    };
    const auto W = std::make_shared<Work>(Work{SampleOf(X, Y, Z), Options, {}});
    const CallPlan Plan = PlanOf(W->Sample, Options, Threads);
    ModuleCalls().Run(Plan, [W](Engine& E, const std::atomic<bool>& Cancel) {
        CancelObserver Observer(&Cancel);
        W->Record = AnalyzeSample(std::move(W->Sample), W->Options, E, Observer);
    });
    const AnalysisRecord& Record = W->Record;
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
    m.attr("MAX_THREADS") = MaxThreads;
    m.attr("HARDWARE_THREADS") = HardwareThreads();
    py::class_<Side>(m, "Side", "A side of a sample, copied as the computation reads it; analyze takes it.")
        .def(py::init<const py::array&, bool>(), py::arg("values"), py::arg("complex"))
        .def("first_non_finite", &Side::FirstNonFinite,
             "(row, column) of the first value that is not finite, or None.");
    m.def("analyze", &Analyze, py::arg("x"), py::arg("y"), py::arg("z"), py::arg("measure"), py::arg("parameters"),
          py::arg("fit"), py::arg("permutations"), py::arg("seed"), py::arg("test"), py::arg("threads"),
          "(values, p-values, fit, guarded, explained) of one measure (distance, bias-corrected, partial given z, "
          "or similarity) as the tool's stats command analyses a sample, on that many threads: values the "
          "correlation or the coherence's total, real and imaginary share; p-values None without a test (the "
          "permutation test's, or the t or chi-square test's of the bias-corrected measure); fit None or ([sx, "
          "sy, log_sx, log_sy, minimum], covariance evaluations, correlation evaluations); guarded the measures "
          "that are 0 by the variance threshold; explained the sides whose R* with z makes the partial measure "
          "0. The sides are taken: each serves one call.");
    m.def("permutation_test_too_large", &PermutationTestTooLargeFor, py::arg("measure"), py::arg("fit"),
          py::arg("permutations"), py::arg("rows"), py::arg("p"), py::arg("q"), py::arg("complex"),
          "Whether the measure's permutation test keeps N×N matrices of more than MAX_PERMUTATION_ROWS rows "
          "for a sample of this shape (p and q coordinates of x and y), which the tool refuses too.");
    BindDependence(m);
    // Before Python ends the threads that wait in a call at exit.
    py::module_::import("atexit").attr("register")(py::cpp_function([] { ModuleCalls().Close(); }));
}
