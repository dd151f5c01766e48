// The package's entry points: R's matrices in, the analysis of the tool's
// stats command run on them (every measure and test of it), its record out
// as R doubles, each the 80-bit value rounded once, with the exact texts on
// request. Names, checks, warnings and documentation live in the package's
// R code, which is what users call.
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
#include "run/Analysis.h"
#include "run/JobControl.h"
#include "run/ExactText.h"
#include "run/AnalysisNames.h"
#include "run/NumberText.h"
#include "run/PermutationTests.h"
#include "run/ThreadCount.h"
#include "run/WorkPlan.h"
#include "r/src/Calls.h"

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

// A parameter of the similarity measure: a number (a double), or a text read
// as the tool reads --sx, to the 80-bit number nearest it.
Real ParameterOf(SEXP Given) {
    if (TYPEOF(Given) == STRSXP) return StrToReal(Rcpp::as<std::string>(Given), ".", "");
    return Rcpp::as<double>(Given);
}

Rcpp::NumericVector Doubles(const std::vector<Real>& Values, const std::vector<std::string>& Names = {}) {
    Rcpp::NumericVector Out(Values.size());
    for (std::size_t I = 0; I < Values.size(); ++I) Out[I] = static_cast<double>(Values[I]);
    if (!Names.empty()) Out.names() = Names;
    return Out;
}

// The exact texts of Values: a character matrix with a row each, the
// columns "decimal" (21 significant digits) and "hex".
Rcpp::CharacterMatrix ExactOf(const std::vector<Real>& Values, const std::vector<std::string>& Names) {
    Rcpp::CharacterMatrix Out(static_cast<int>(Values.size()), 2);
    for (std::size_t I = 0; I < Values.size(); ++I) {
        Out(I, 0) = DecimalString(Values[I]);
        Out(I, 1) = HexString(Values[I]);
    }
    Rcpp::rownames(Out) = Rcpp::CharacterVector(Names.begin(), Names.end());
    Rcpp::colnames(Out) = Rcpp::CharacterVector::create("decimal", "hex");
    return Out;
}

struct Named {
    std::vector<Real> Values;
    std::vector<std::string> Names;
    void Add(const std::string& Name, Real Value) {
        Names.push_back(Name);
        Values.push_back(Value);
    }
};

Rcpp::List Record(const AnalysisRecord& R, bool Exact) {
    Named Measured, PValues, Fit;
    for (const Reading& Read : R.Results)
        if (Read.What != Quantity::SX && Read.What != Quantity::SY) Measured.Add(QuantityName(Read.What), Read.Value);
    if (R.TestPValue) PValues.Add(Measured.Names.front(), R.TestPValue->Value);
    if (R.Permutations)
        for (const PValue& P : R.Permutations->PValues) PValues.Add(QuantityName(P.What), P.Value);
    Rcpp::List Out = Rcpp::List::create(Rcpp::Named("values") = Doubles(Measured.Values, Measured.Names));
    Out["p.values"] = PValues.Values.empty() ? R_NilValue : Rcpp::wrap(Doubles(PValues.Values, PValues.Names));
    Out["seed"] = R.Permutations ? Rcpp::wrap(static_cast<double>(R.Permutations->Seed)) : R_NilValue;
    if (R.Fit) {
        Fit.Add("sx", R.Fit->SX);
        Fit.Add("sy", R.Fit->SY);
        Fit.Add("value", -R.Fit->R());
        Fit.Add("log_sx", R.Fit->Correlation.LogSX);
        Fit.Add("log_sy", R.Fit->Correlation.LogSY);
        Out["fit"] = Rcpp::List::create(Rcpp::Named("values") = Doubles(Fit.Values, Fit.Names),
                                        Rcpp::Named("evaluations") = R.Fit->Evaluations());
    } else {
        Out["fit"] = R_NilValue;
    }
    Rcpp::List Guarded;
    for (const GuardedVariance& G : R.Guarded)
        Guarded.push_back(Rcpp::List::create(
            Rcpp::Named("measure") = QuantityName(G.What), Rcpp::Named("similarity") = G.Similarity,
            Rcpp::Named("side") = G.Side, Rcpp::Named("variance") = ShortestDecimal(G.Variance),
            Rcpp::Named("threshold") = ShortestDecimal(G.Threshold),
            Rcpp::Named("standardized") = G.StandardizedVariance.has_value(),
            Rcpp::Named("below_standardized") =
                G.StandardizedVariance && (*G.StandardizedVariance <= 0 || *G.StandardizedVariance < *G.StandardizedThreshold)));
    Out["guarded"] = Guarded;
    Rcpp::List Explained;
    for (const ExplainedByZ& E : R.Explained)
        Explained.push_back(Rcpp::List::create(Rcpp::Named("side") = E.Side,
                                               Rcpp::Named("correlation") = ShortestDecimal(E.Correlation)));
    Out["explained"] = Explained;
    if (Exact) {
        Rcpp::List Texts = Rcpp::List::create(Rcpp::Named("values") = ExactOf(Measured.Values, Measured.Names));
        Texts["p.values"] = PValues.Values.empty() ? R_NilValue : Rcpp::wrap(ExactOf(PValues.Values, PValues.Names));
        Texts["fit"] = Fit.Values.empty() ? R_NilValue : Rcpp::wrap(ExactOf(Fit.Values, Fit.Names));
        Out["exact"] = Texts;
    } else {
        Out["exact"] = R_NilValue;
    }
    return Out;
}

}  // namespace

// The analysis of one measure (distance, bias-corrected, partial given z, or
// similarity) as the tool's stats command runs it: x and y double or complex
// matrices of equal rows (an observation a row), z a double matrix or NULL,
// parameters a list of alpha, sx and sy (numbers or texts), permutations 0
// for none, seed of the permutation test, test "permutation", "t" or
// "chi-square". The R code has checked the sample.
extern "C" SEXP parvelin_analyze(SEXP X, SEXP Y, SEXP Z, SEXP Measure, SEXP Parameters, SEXP Fit,
                                 SEXP Permutations, SEXP Seed, SEXP Test, SEXP Threads, SEXP Exact) {
    BEGIN_RCPP
    AnalysisOptions Options = MeasureOptions(Rcpp::as<std::string>(Measure), Rcpp::as<bool>(Fit),
                                             static_cast<std::int64_t>(Rcpp::as<double>(Permutations)));
    const Rcpp::List Given(Parameters);
    Options.Alpha = ParameterOf(Given[0]);
    Options.SX = ParameterOf(Given[1]);
    Options.SY = ParameterOf(Given[2]);
    const std::optional<IndependenceTest> Tested = TestNamed(Rcpp::as<std::string>(Test));
    if (!Tested) throw std::invalid_argument("test: \"" + Rcpp::as<std::string>(Test) + "\" is not one of the tests");
    Options.Test = *Tested;
    Options.PermutationSeed = static_cast<std::uint32_t>(Rcpp::as<double>(Seed));
    struct Work {
        RunSample Sample;
        AnalysisRecord Record;
    } W{SampleOf(X, Y, Z), {}};
    const WorkPlan Plan = PlanWork(W.Sample, Options, Rcpp::as<int>(Threads));
    r::PackageCalls().Run(Plan, [&W, &Options](Engine& E, const std::atomic<bool>& Cancel) {
        W.Record = AnalyzeSample(std::move(W.Sample), Options, E, JobControl(&Cancel));
    });
    return Record(W.Record, Rcpp::as<bool>(Exact));
    END_RCPP
}

// Whether the measure's permutation test keeps N×N matrices of more than
// MAX_PERMUTATION_ROWS rows for a sample of this shape, which every front
// end refuses.
extern "C" SEXP parvelin_permutation_test_too_large(SEXP Measure, SEXP Fit, SEXP Rows, SEXP P, SEXP Q,
                                                    SEXP Complex) {
    BEGIN_RCPP
    const AnalysisOptions Options = MeasureOptions(Rcpp::as<std::string>(Measure), Rcpp::as<bool>(Fit), 1);
    return Rcpp::wrap(PermutationTestTooLarge(
        Options, {Rcpp::as<int>(Rows), Rcpp::as<int>(P), Rcpp::as<int>(Q), Rcpp::as<bool>(Complex)}));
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
                              Rcpp::Named("VERSION") = PARVELIN_VERSION);
    END_RCPP
}
