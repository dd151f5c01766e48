// The dependence matrix's entry point: an R double matrix's columns (NA a
// missing value, left out pairwise) and an optional group, the tool's matrix
// command computed on them, every pair's values, p-values and q-values out
// as R doubles, the exact texts of the values on request. The R code checks
// and words the arguments and builds the matrix.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "dependence/DependenceMatrix.h"
#include "dependence/DependenceNames.h"
#include "run/AnalysisNames.h"
#include "run/ExactText.h"
#include "run/WorkPlan.h"
#include "r/src/Calls.h"
#include "r/src/Reals.h"

#include <Rcpp.h>

using namespace parvelin;

namespace {

// The columns of Values, then those of Against (NULL: none), row by row.
DependenceColumns ColumnsOf(SEXP Values, SEXP Against) {
    DependenceColumns Table;
    Table.Rows = Rf_nrows(Values);
    Table.Columns = Rf_ncols(Values);
    Table.Against = Rf_isNull(Against) ? 0 : Rf_ncols(Against);
    const int Width = Table.Columns + Table.Against;
    Table.Cells.resize(static_cast<std::size_t>(Table.Rows) * Width);
    const auto Copy = [&](SEXP From, int Columns, int First) {
        const double* Cells = REAL(From);
        for (int K = 0; K < Columns; ++K)
            for (int I = 0; I < Table.Rows; ++I)
                Table.Cells[static_cast<std::size_t>(I) * Width + First + K] =
                    Cells[I + static_cast<std::size_t>(K) * Table.Rows];
    };
    Copy(Values, Table.Columns, 0);
    if (Table.Against > 0) Copy(Against, Table.Against, Table.Columns);
    return Table;
}

template <typename Name>
auto Named(const std::string& Text, Name Lookup, const char* Argument) {
    const auto Found = Lookup(Text);
    if (!Found) throw std::invalid_argument(std::string(Argument) + ": \"" + Text + "\" is not known");
    return *Found;
}

double DoubleOr(const std::optional<Real>& Value) {
    return Value ? static_cast<double>(*Value) : NA_REAL;
}

}  // namespace

// list(pairs, tested, ranked, order, seed): pairs a list of x and y (columns
// from 1, y NA against the group), n, and values, p.values and q.values
// (pairs × measures, NA where none), with exact the values' hex texts;
// tested whether the test gives each measure a p-value; ranked the
// pairs best first and order the columns in the clustering's order (from
// 1); seed the permutation tests' or NULL.
extern "C" SEXP parvelin_dependence(SEXP Values, SEXP Against, SEXP Names, SEXP Measures, SEXP Parameters,
                                    SEXP Standardize, SEXP Test, SEXP Permutations, SEXP Seed, SEXP Adjust,
                                    SEXP Threads, SEXP Exact) {
    BEGIN_RCPP
    struct Work {
        DependenceColumns Table;
        std::vector<std::string> Names;
        DependenceRequest Request;
        DependenceRecord Record;
    } W;
    W.Table = ColumnsOf(Values, Against);
    W.Names = Rcpp::as<std::vector<std::string>>(Names);
    for (const std::string& Name : Rcpp::as<std::vector<std::string>>(Measures))
        W.Request.Measures.push_back(Named(Name, DependenceMeasureNamed, "measure"));
    const Rcpp::List Given(Parameters);
    W.Request.Alpha = r::ParameterOf(Given[0]);
    W.Request.SX = r::ParameterOf(Given[1]);
    W.Request.SY = r::ParameterOf(Given[2]);
    W.Request.Standardize = Rcpp::as<bool>(Standardize);
    W.Request.Test = Named(Rcpp::as<std::string>(Test), TestNamed, "test");
    W.Request.Permutations = static_cast<std::int64_t>(Rcpp::as<double>(Permutations));
    if (!Rf_isNull(Seed)) W.Request.Seed = static_cast<std::uint64_t>(Rcpp::as<double>(Seed));
    W.Request.Adjust = Named(Rcpp::as<std::string>(Adjust), AdjustmentNamed, "adjust");
    WorkPlan Plan;
    Plan.Threads = Rcpp::as<int>(Threads);
    r::PackageCalls().Run(Plan, [&W](Engine& E, const std::atomic<bool>& Cancel) {
        DependenceObserver Quiet;
        W.Record = ComputeDependence(W.Table, W.Names, W.Request, E.Pool(), Quiet, &Cancel);
    });
    const int Pairs = static_cast<int>(W.Record.Pairs.size());
    const int Count = static_cast<int>(W.Request.Measures.size());
    Rcpp::IntegerVector X(Pairs), Y(Pairs), N(Pairs);
    Rcpp::NumericMatrix Measured(Pairs, Count), P(Pairs, Count), Q(Pairs, Count);
    Rcpp::CharacterMatrix Hex(Pairs, Count);
    for (int K = 0; K < Pairs; ++K) {
        const DependencePair& Pair = W.Record.Pairs[static_cast<std::size_t>(K)];
        X[K] = Pair.X + 1;
        Y[K] = Pair.Y < 0 ? NA_INTEGER : Pair.Y + 1;
        N[K] = Pair.N;
        for (int M = 0; M < Count; ++M) {
            const std::size_t At = static_cast<std::size_t>(M);
            Measured(K, M) = Pair.Computed ? static_cast<double>(Pair.Values[At]) : NA_REAL;
            P(K, M) = Pair.Computed ? DoubleOr(Pair.PValues[At]) : NA_REAL;
            Q(K, M) = Pair.Computed ? DoubleOr(Pair.QValues[At]) : NA_REAL;
            Hex(K, M) = Pair.Computed ? Rcpp::String(HexString(Pair.Values[At])) : Rcpp::String(NA_STRING);
        }
    }
    Rcpp::List PairList = Rcpp::List::create(Rcpp::Named("x") = X, Rcpp::Named("y") = Y, Rcpp::Named("n") = N,
                                             Rcpp::Named("values") = Measured, Rcpp::Named("p.values") = P,
                                             Rcpp::Named("q.values") = Q);
    PairList["exact"] = Rcpp::as<bool>(Exact) ? Rcpp::wrap(Hex) : R_NilValue;
    Rcpp::LogicalVector Tests(Count);
    for (int M = 0; M < Count; ++M) Tests[M] = Tested(W.Request, W.Request.Measures[static_cast<std::size_t>(M)]);
    Rcpp::IntegerVector Ranked(W.Record.Ranked.size()), Order(W.Record.Order.size());
    for (std::size_t K = 0; K < W.Record.Ranked.size(); ++K) Ranked[K] = static_cast<int>(W.Record.Ranked[K]) + 1;
    for (std::size_t K = 0; K < W.Record.Order.size(); ++K) Order[K] = W.Record.Order[K] + 1;
    return Rcpp::List::create(
        Rcpp::Named("pairs") = PairList, Rcpp::Named("tested") = Tests, Rcpp::Named("ranked") = Ranked,
        Rcpp::Named("order") = Order,
        Rcpp::Named("seed") = W.Record.PermutationSeed
                                  ? Rcpp::wrap(static_cast<double>(*W.Record.PermutationSeed))
                                  : R_NilValue);
    END_RCPP
}

// The names of the matrix's measures and adjustments, as the tool's
// --measure and --adjust take them.
extern "C" SEXP parvelin_dependence_names() {
    BEGIN_RCPP
    std::vector<std::string> Measures;
    for (const DependenceMeasureKey& K : DependenceMeasureKeys) Measures.emplace_back(K.Name);
    std::vector<std::string> Names;
    for (const Adjustment A : parvelin::Adjustments) Names.emplace_back(AdjustmentName(A));
    return Rcpp::List::create(Rcpp::Named("measures") = Measures, Rcpp::Named("adjustments") = Names);
    END_RCPP
}
