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

#include "run/AnalysisChecks.h"
#include "run/AnalysisJob.h"
#include "run/AnalysisNames.h"
#include "run/AnalysisNotes.h"
#include "run/BindingCall.h"
#include "run/PermutationTests.h"
#include "core/FloatErrors.h"
#include "permutation/PermutationRun.h"
#include "run/ThreadCount.h"
#include "run/WorkPlan.h"
#include "stats/Centring.h"
#include "python/Calls.h"
#include "python/Dependence.h"

namespace py = pybind11;
using namespace parvelin;
using namespace parvelin::python;

namespace {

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

// The measure's options; Parameters holds alpha, sx and sy: an array, so
// that a longdouble passes without a detour through a Python float.
AnalysisOptions OptionsOf(const std::string& Measure, const py::array_t<Real>& Parameters, bool Fit,
                          std::int64_t Permutations, std::uint32_t Seed, const std::string& Test) {
    if (Parameters.size() != 3) throw std::invalid_argument("parameters: alpha, sx and sy are needed");
    BindingCall Call;
    Call.Measure = Measure;
    Call.Test = Test;
    Call.Fit = Fit;
    Call.Permutations = Permutations;
    Call.Seed = Seed;
    Call.Alpha = Parameters.data()[0];
    Call.SX = Parameters.data()[1];
    Call.SY = Parameters.data()[2];
    return BindingOptions(Call);
}

// Small work on the calling thread, and the smallest on one thread; the
// results are the same wherever the work runs.
CallPlan PlanOf(const RunSample& S, const AnalysisOptions& O, int Threads) {
    const WorkPlan Work = PlanWork(S, O, Threads);
    CallPlan Plan;
    Plan.OnCallingThread = Work.OnCallingThread;
    Plan.Path = Work.Path;
    Plan.Threads = Work.Threads;
    return Plan;
}

py::array_t<Real> ArrayOf(const std::vector<Real>& Values) {
    py::array_t<Real> A(static_cast<py::ssize_t>(Values.size()));
    for (std::size_t I = 0; I < Values.size(); ++I) A.mutable_data()[I] = Values[I];
    return A;
}

py::array_t<Real> ValuesOf(const std::vector<Reading>& Readings) {
    std::vector<Real> Values;
    for (const Reading& R : Readings) Values.push_back(R.Value);
    return ArrayOf(Values);
}

// The permutation test's p-values, or the t or chi-square test's.
py::object PValuesOf(const AnalysisRecord& Record) {
    const std::vector<Reading> PValues = TestPValues(Record);
    return PValues.empty() ? py::object(py::none()) : py::object(ValuesOf(PValues));
}

// The fitted scales, their logarithms and the minimum (minus the fitted
// measure), and the evaluations of the two searches.
py::object FitOf(const AnalysisRecord& Record) {
    if (!Record.Fit) return py::none();
    const ScaleFitSummary& Fit = *Record.Fit;
    const std::vector<Real> Values = {Fit.SX, Fit.SY, Fit.Correlation.LogSX, Fit.Correlation.LogSY, Fit.R()};
    return py::make_tuple(ArrayOf(Values), Fit.Covariance.Evaluations, Fit.Correlation.Evaluations);
}

// The notes of the analysis, each (kind, variable, value, cause, measure,
// variance, threshold, relative, scale, standardized): kind "guard" (a
// measure 0 by the variance threshold although the side is not constant)
// or "explained" (the partial measure's 0 by its definition); variable 0
// for x or 1 for y; value the side's variance or its R* with z; cause the
// key of why (run/AnalysisNotes.h), "" for "explained"; variance
// "distance", "bias-corrected distance" or "similarity"; threshold the
// bound it fell below, relative whether that is VARIANCE_THRESHOLD times
// the square of the side's mean distance; scale the side's scale.
py::list NotesOf(const AnalysisJobRecord& Job) {
    py::list Notes;
    for (const AnalysisNote& N : Job.Notes) {
        if (N.Kind != NoteKind::VarianceGuard && N.Kind != NoteKind::ExplainedByZ) continue;
        Notes.append(py::make_tuple(NameOf(N.Kind), N.Variable,
                                    ArrayOf({N.Value}), NameOf(N.Cause), QuantityName(N.Measure), NameOf(N.Variance),
                                    ArrayOf({N.Threshold}), N.RelativeThreshold, ArrayOf({N.Scale}),
                                    N.Standardized));
    }
    return Notes;
}

// One analysis job on the sample: its checks, its values and its notes.
py::tuple Analyze(Side& X, Side& Y, Side* Z, const std::string& Measure, const py::array_t<Real>& Parameters,
                  bool Fit, std::int64_t Permutations, std::uint32_t Seed, const std::string& Test, int Threads) {
    // Owned by the computation, which an interruption leaves to end by itself.
    struct Work {
        AnalysisJob Job;
        AnalysisJobRecord Record;
    };
    const auto W = std::make_shared<Work>();
    W->Job.Options = OptionsOf(Measure, Parameters, Fit, Permutations, Seed, Test);
    W->Job.Sample = SampleOf(X, Y, Z);
    const CallPlan Plan = PlanOf(W->Job.Sample, W->Job.Options, Threads);
    ModuleCalls().Run(Plan, [W](Engine& E, const std::atomic<bool>& Cancel) {
        W->Record = RunAnalysisJob(std::move(W->Job), E, JobControl(&Cancel));
    });
    const AnalysisRecord& Record = W->Record.Analysis;
    return py::make_tuple(ValuesOf(MeasuredReadings(Record)), PValuesOf(Record), FitOf(Record), NotesOf(W->Record));
}

// The first fault among the options, as the job would refuse it, or None.
py::object FaultOf(const std::string& Measure, const std::string& Test, bool Fit, std::int64_t Permutations,
                   bool SeedGiven, bool Given, bool ScalesGiven) {
    BindingCall Call;
    Call.Measure = Measure;
    Call.Test = Test;
    Call.Fit = Fit;
    Call.Permutations = Permutations;
    const std::optional<AnalysisFault> Fault = BindingFault(Call, SeedGiven, Given, ScalesGiven);
    return Fault ? py::object(py::str(NameOf(*Fault))) : py::object(py::none());
}

py::tuple NamesOf(bool Measures) {
    py::list Names;
    if (Measures) {
        for (const MeasureName& M : MeasureNames) Names.append(M.Name);
    } else {
        for (const TestName& T : TestNames) Names.append(T.Name);
    }
    return py::tuple(Names);
}

// A refusal as the Python layer words it: (kind, fault, rows, measure).
py::tuple RefusalOf(const Refusal& R) {
    return py::make_tuple(NameOf(R.Kind), NameOf(R.Fault), R.Rows, NameOf(R.Needing));
}

}  // namespace

PYBIND11_MODULE(_core, m) {
    m.doc() = "The compiled core of parvelin; call the functions of the parvelin package instead.";
    static const py::exception<AnalysisRefused> Refused(m, "Refused", PyExc_ValueError);
    py::register_exception_translator([](std::exception_ptr Raised) {
        try {
            if (Raised) std::rethrow_exception(Raised);
        } catch (const FloatError& Error) {
            PyErr_SetString(PyExc_FloatingPointError, Error.what());
        } catch (const AnalysisRefused& Error) {
            PyErr_SetObject(Refused.ptr(), RefusalOf(Error.What()).ptr());
        }
    });
    m.attr("VERSION") = PARVELIN_VERSION;
    m.attr("LARGE_SAMPLE_ROWS") = MaxN;
    m.attr("MAX_PERMUTATIONS") = MaxPermutations;
    m.attr("MAX_PERMUTATION_ROWS") = MaxPermutationRows;
    m.attr("MAX_THREADS") = MaxThreads;
    m.attr("HARDWARE_THREADS") = HardwareThreads();
    m.attr("MEASURES") = NamesOf(true);
    m.attr("TESTS") = NamesOf(false);
    m.attr("VARIANCE_THRESHOLD") = ArrayOf({EPS});
    py::class_<Side>(m, "Side", "A side of a sample, copied as the computation reads it; analyze takes it.")
        .def(py::init<const py::array&, bool>(), py::arg("values"), py::arg("complex"))
        .def("first_non_finite", &Side::FirstNonFinite,
             "(row, column) of the first value that is not finite, or None.");
    m.def("analyze", &Analyze, py::arg("x"), py::arg("y"), py::arg("z"), py::arg("measure"), py::arg("parameters"),
          py::arg("fit"), py::arg("permutations"), py::arg("seed"), py::arg("test"), py::arg("threads"),
          "(values, p-values, fit, notes) of one measure (distance, bias-corrected, partial given z, or "
          "similarity) as the tool's stats command analyses a sample, on that many threads: values the "
          "correlation or the coherence's total, real and imaginary share; p-values None without a test (the "
          "permutation test's, or the t or chi-square test's of the bias-corrected measure); fit None or ([sx, "
          "sy, log_sx, log_sy, minimum], covariance evaluations, correlation evaluations); notes the zeros the "
          "tool notes, each (kind, variable, value, cause, measure, variance, threshold, relative, scale, "
          "standardized). Refused, with (kind, fault, rows, measure), where the tool refuses the analysis. The "
          "sides are taken: each serves one call.");
    m.def("analysis_fault", &FaultOf, py::arg("measure"), py::arg("test"), py::arg("fit"), py::arg("permutations"),
          py::arg("seed_given"), py::arg("given"), py::arg("scales_given"),
          "The first fault among these options that the tool refuses too, or None.");
    BindDependence(m);
    // Before Python ends the threads that wait in a call at exit.
    py::module_::import("atexit").attr("register")(py::cpp_function([] { ModuleCalls().Close(); }));
}
