// The package's entry points of an analysis: R's matrices in, the analysis
// job of the tool's stats command run on them (every measure and test of
// it, its checks and its notes), its record out as R doubles, each the
// 80-bit value rounded once, with the exact texts on request. The words of
// refusals and notes, the arguments' conversion and the documentation live
// in the package's R code, which is what users call.
#include <cmath>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/FloatErrors.h"
#include "core/WorkerPool.h"
#include "permutation/PermutationRun.h"
#include "run/AnalysisJob.h"
#include "run/AnalysisNames.h"
#include "run/BindingCall.h"
#include "run/ExactText.h"
#include "run/JobControl.h"
#include "run/PermutationTests.h"
#include "run/ThreadCount.h"
#include "run/WorkPlan.h"
#include "stats/Centring.h"
#include "r/src/Calls.h"
#include "r/src/Reals.h"

#include <Rcpp.h>

using namespace parvelin;

namespace {

// One side as the computation reads it: R's column-major doubles turned into
// Reals, row by row. Complex is R's complex matrix, split into its parts.
SampleMatrix RealPart(SEXP Given) {
    const int N = Rf_nrows(Given), P = Rf_ncols(Given);
    SampleMatrix M(N, P);
    const double* Values = REAL(Given);
    for (int K = 0; K < P; ++K)
        for (int I = 0; I < N; ++I) M(I + 1, K + 1) = Values[I + static_cast<std::size_t>(K) * N];
    return M;
}

std::pair<SampleMatrix, SampleMatrix> ComplexParts(SEXP Given) {
    const int N = Rf_nrows(Given), P = Rf_ncols(Given);
    SampleMatrix Re(N, P), Im(N, P);
    const Rcomplex* Values = COMPLEX(Given);
    for (int K = 0; K < P; ++K)
        for (int I = 0; I < N; ++I) {
            const Rcomplex& V = Values[I + static_cast<std::size_t>(K) * N];
            Re(I + 1, K + 1) = V.r;
            Im(I + 1, K + 1) = V.i;
        }
    return {std::move(Re), std::move(Im)};
}

RunSample SampleOf(SEXP X, SEXP Y, SEXP Z) {
    RunSample S;
    S.Complex = TYPEOF(X) == CPLXSXP;
    if (!S.Complex) {
        S.X = RealPart(X);
        S.Y = RealPart(Y);
        if (!Rf_isNull(Z)) S.Z = RealPart(Z);
        return S;
    }
    std::tie(S.XRe, S.XIm) = ComplexParts(X);
    std::tie(S.YRe, S.YIm) = ComplexParts(Y);
    return S;
}

struct Named {
    std::vector<Real> Values;
    std::vector<std::string> Names;
    void Add(const std::string& Name, Real Value) {
        Names.push_back(Name);
        Values.push_back(Value);
    }
};

// The notes of the measures' zeros, each a list of the facts the R code
// words: kind "guard" or "explained", variable 0 for x or 1 for y, value
// (the side's variance, or its R* with z), cause, measure, variance,
// threshold, relative, scale and standardized as run/AnalysisNotes.h tells
// them; numbers as their shortest decimal texts.
Rcpp::List NotesOf(const AnalysisJobRecord& Job) {
    Rcpp::List Notes;
    for (const AnalysisNote& N : Job.Notes) {
        if (N.Kind != NoteKind::VarianceGuard && N.Kind != NoteKind::ExplainedByZ) continue;
        Rcpp::List Note = Rcpp::List::create(
            Rcpp::Named("kind") = NameOf(N.Kind), Rcpp::Named("variable") = N.Variable,
            Rcpp::Named("value") = ShortestDecimal(N.Value), Rcpp::Named("cause") = NameOf(N.Cause),
            Rcpp::Named("measure") = QuantityName(N.Measure), Rcpp::Named("variance") = NameOf(N.Variance),
            Rcpp::Named("threshold") = ShortestDecimal(N.Threshold));
        Note["relative"] = N.RelativeThreshold;
        Note["scale"] = ShortestDecimal(N.Scale);
        Note["standardized"] = N.Standardized;
        Notes.push_back(Note);
    }
    return Notes;
}

Rcpp::List Record(const AnalysisJobRecord& Job, bool Exact) {
    const AnalysisRecord& R = Job.Analysis;
    Named Measured, PValues, Fit;
    for (const Reading& Read : MeasuredReadings(R)) Measured.Add(QuantityName(Read.What), Read.Value);
    for (const Reading& Read : TestPValues(R)) PValues.Add(QuantityName(Read.What), Read.Value);
    Rcpp::List Out = Rcpp::List::create(Rcpp::Named("values") = r::Doubles(Measured.Values, Measured.Names));
    Out["p.values"] = PValues.Values.empty() ? R_NilValue : Rcpp::wrap(r::Doubles(PValues.Values, PValues.Names));
    Out["seed"] = R.Permutations ? Rcpp::wrap(static_cast<double>(R.Permutations->Seed)) : R_NilValue;
    if (R.Fit) {
        Fit.Add("sx", R.Fit->SX);
        Fit.Add("sy", R.Fit->SY);
        Fit.Add("value", -R.Fit->R());
        Fit.Add("log_sx", R.Fit->Correlation.LogSX);
        Fit.Add("log_sy", R.Fit->Correlation.LogSY);
        Out["fit"] = Rcpp::List::create(Rcpp::Named("values") = r::Doubles(Fit.Values, Fit.Names),
                                        Rcpp::Named("evaluations") = R.Fit->Evaluations());
    } else {
        Out["fit"] = R_NilValue;
    }
    Out["notes"] = NotesOf(Job);
    if (Exact) {
        Rcpp::List Texts = Rcpp::List::create(Rcpp::Named("values") = r::ExactOf(Measured.Values, Measured.Names));
        Texts["p.values"] = PValues.Values.empty() ? R_NilValue : Rcpp::wrap(r::ExactOf(PValues.Values, PValues.Names));
        Texts["fit"] = Fit.Values.empty() ? R_NilValue : Rcpp::wrap(r::ExactOf(Fit.Values, Fit.Names));
        Out["exact"] = Texts;
    } else {
        Out["exact"] = R_NilValue;
    }
    return Out;
}

// A refusal of the job, for the R code to word: kind, fault, the sample's
// rows and the measure that needs more.
Rcpp::List RefusalOf(const Refusal& R) {
    return Rcpp::List::create(Rcpp::Named("kind") = NameOf(R.Kind), Rcpp::Named("fault") = NameOf(R.Fault),
                              Rcpp::Named("rows") = R.Rows, Rcpp::Named("measure") = NameOf(R.Needing));
}

BindingCall CallOf(SEXP Measure, SEXP Test, SEXP Fit, SEXP Permutations) {
    BindingCall Call;
    Call.Measure = Rcpp::as<std::string>(Measure);
    Call.Test = Rcpp::as<std::string>(Test);
    Call.Fit = Rcpp::as<bool>(Fit);
    Call.Permutations = static_cast<std::int64_t>(Rcpp::as<double>(Permutations));
    return Call;
}

}  // namespace

// The analysis job of one measure (distance, bias-corrected, partial given
// z, or similarity) as the tool's stats command runs it: x and y double or
// complex matrices of equal rows (an observation a row), z a double matrix
// or NULL, parameters a list of alpha, sx and sy (numbers or texts),
// permutations 0 for none, seed of the permutation test, test
// "permutation", "t" or "chi-square". Its record, or list(refused = ...)
// where the job refuses the sample.
extern "C" SEXP parvelin_analyze(SEXP X, SEXP Y, SEXP Z, SEXP Measure, SEXP Parameters, SEXP Fit,
                                 SEXP Permutations, SEXP Seed, SEXP Test, SEXP Threads, SEXP Exact) {
    BEGIN_RCPP
    BindingCall Call = CallOf(Measure, Test, Fit, Permutations);
    const Rcpp::List Given(Parameters);
    Call.Alpha = r::ParameterOf(Given[0]);
    Call.SX = r::ParameterOf(Given[1]);
    Call.SY = r::ParameterOf(Given[2]);
    Call.Seed = static_cast<std::uint32_t>(Rcpp::as<double>(Seed));
    struct Work {
        AnalysisJob Job;
        AnalysisJobRecord Record;
    } W;
    W.Job.Options = BindingOptions(Call);
    W.Job.Sample = SampleOf(X, Y, Z);
    const WorkPlan Plan = PlanWork(W.Job.Sample, W.Job.Options, Rcpp::as<int>(Threads));
    try {
        r::PackageCalls().Run(Plan, [&W](Engine& E, const std::atomic<bool>& Cancel) {
            W.Record = RunAnalysisJob(std::move(W.Job), E, JobControl(&Cancel));
        });
    } catch (const AnalysisRefused& Refused) {
        return Rcpp::List::create(Rcpp::Named("refused") = RefusalOf(Refused.What()));
    }
    return Record(W.Record, Rcpp::as<bool>(Exact));
    END_RCPP
}

// The first fault among these arguments that the job refuses, by its name,
// or NULL: permutations 1 where the test draws any; seed_given, given and
// scales_given whether the user gave a seed, z and a scale.
extern "C" SEXP parvelin_analysis_fault(SEXP Measure, SEXP Test, SEXP Fit, SEXP Permutations, SEXP SeedGiven,
                                        SEXP Given, SEXP ScalesGiven) {
    BEGIN_RCPP
    const std::optional<AnalysisFault> Fault =
        BindingFault(CallOf(Measure, Test, Fit, Permutations), Rcpp::as<bool>(SeedGiven), Rcpp::as<bool>(Given),
                     Rcpp::as<bool>(ScalesGiven));
    return Fault ? Rcpp::wrap(std::string(NameOf(*Fault))) : R_NilValue;
    END_RCPP
}

// (row, column) from 1 of the side's first value, in row order, that is not
// finite, or NULL: a double or complex vector or matrix without NA.
extern "C" SEXP parvelin_first_non_finite(SEXP Side) {
    BEGIN_RCPP
    const int N = Rf_nrows(Side), P = Rf_ncols(Side);
    const bool Complex = TYPEOF(Side) == CPLXSXP;
    const auto Finite = [&](std::size_t At) {
        if (!Complex) return std::isfinite(REAL(Side)[At]) != 0;
        const Rcomplex& V = COMPLEX(Side)[At];
        return std::isfinite(V.r) && std::isfinite(V.i);
    };
    for (int I = 0; I < N; ++I)
        for (int K = 0; K < P; ++K)
            if (!Finite(I + static_cast<std::size_t>(K) * N)) return Rcpp::IntegerVector::create(I + 1, K + 1);
    return R_NilValue;
    END_RCPP
}

// The bounds the R code checks arguments against, and the version.
extern "C" SEXP parvelin_constants() {
    BEGIN_RCPP
    return Rcpp::List::create(Rcpp::Named("LARGE_SAMPLE_ROWS") = MaxN,
                              Rcpp::Named("MAX_PERMUTATIONS") = static_cast<double>(MaxPermutations),
                              Rcpp::Named("MAX_PERMUTATION_ROWS") = MaxPermutationRows,
                              Rcpp::Named("MAX_THREADS") = MaxThreads,
                              Rcpp::Named("HARDWARE_THREADS") = HardwareThreads(),
                              Rcpp::Named("VARIANCE_THRESHOLD") = ShortestDecimal(EPS),
                              Rcpp::Named("VERSION") = PARVELIN_VERSION);
    END_RCPP
}
