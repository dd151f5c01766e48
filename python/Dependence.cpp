/*
 * Lays the columns of one or two arrays side by side in a single table, has the dependence matrix
 * computed on it through ModuleCalls, and hands the record back as Python tuples. Python objects
 * are read before that call and built after it, both under the GIL; the computation in between
 * sees only a shared Work. An unknown measure or adjustment, or an array of the wrong shape,
 * throws before the computation starts.
 */
#include "python/Dependence.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <climits>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "dependence/DependenceMatrix.h"
#include "dependence/DependenceNames.h"
#include "python/Calls.h"

namespace py = pybind11;

namespace parvelin::python {
namespace {

DependenceMeasure MeasureNamed(const std::string& Name) {
    if (const std::optional<DependenceMeasure> Found = DependenceMeasureNamed(Name)) return *Found;
    throw std::invalid_argument("unknown measure " + Name);
}

Adjustment AdjustmentOf(const std::string& Name) {
    if (const std::optional<Adjustment> Found = AdjustmentNamed(Name)) return *Found;
    throw std::invalid_argument("unknown adjustment " + Name);
}

// The columns of Values (rows × columns, NaN for a missing value), then
// those of Against, row by row.
DependenceColumns ColumnsOf(const py::array& Values, const std::optional<py::array>& Against) {
    const auto Converted = [](const py::array& A) {
        // ensure returns an empty handle and clears the Python error where the conversion fails,
        // so the result is tested before its dimensions are asked for.
        return py::array_t<Real, py::array::c_style | py::array::forcecast>::ensure(A);
    };
    const auto X = Converted(Values);
    if (!X || X.ndim() != 2) throw std::invalid_argument("the columns must be a two-dimensional array");
    DependenceColumns Table;
    Table.Rows = static_cast<int>(X.shape(0));
    Table.Columns = static_cast<int>(X.shape(1));
    py::array_t<Real, py::array::c_style | py::array::forcecast> Y;
    if (Against) {
        Y = Converted(*Against);
        if (!Y || Y.ndim() != 2 || Y.shape(0) != X.shape(0))
            throw std::invalid_argument("against must be a two-dimensional array of as many rows");
        Table.Against = static_cast<int>(Y.shape(1));
    }
    // A row holds its own columns first, then those of Against: with 3 columns and 2 against,
    // Width is 5 and the first against cell of row 1 lies at 1 * 5 + 3 + 0 = 8.
    const int Width = Table.Columns + Table.Against;
    Table.Cells.resize(static_cast<std::size_t>(Table.Rows) * Width);
    for (int I = 0; I < Table.Rows; ++I) {
        for (int K = 0; K < Table.Columns; ++K) Table.Cells[static_cast<std::size_t>(I) * Width + K] = X.at(I, K);
        for (int K = 0; K < Table.Against; ++K)
            Table.Cells[static_cast<std::size_t>(I) * Width + Table.Columns + K] = Y.at(I, K);
    }
    return Table;
}

// Indexing a one-element array gives a numpy scalar of Real's own type, where a Python float would
// round a long double to a double.
py::object RealOrNone(const std::optional<Real>& Value) {
    if (!Value) return py::none();
    py::array_t<Real> A(1);
    A.mutable_data()[0] = *Value;
    return A[py::int_(0)];
}

// (pairs, ranked, order, seed): each pair (x, y, n, values, p-values,
// q-values), y −1 against the group, the values numpy longdouble scalars or
// None.
py::tuple Dependence(const py::array& Values, const std::optional<py::array>& Against,
                     const std::vector<std::string>& Measures, Real Alpha, Real SX, Real SY, bool Standardize,
                     const std::string& Test, std::int64_t Permutations, std::optional<std::uint64_t> Seed,
                     const std::string& Adjust, int Threads) {
    // Shared with the computation, not kept on this stack: an interrupted Run throws at once while
    // the computation may still read Table and write Record, and the lambda's copy of W keeps them
    // alive until it ends.
    struct Work {
        DependenceColumns Table;
        DependenceRequest Request;
        DependenceRecord Record;
    };
    const auto W = std::make_shared<Work>();
    W->Table = ColumnsOf(Values, Against);
    for (const std::string& Name : Measures) W->Request.Measures.push_back(MeasureNamed(Name));
    W->Request.Alpha = Alpha;
    W->Request.SX = SX;
    W->Request.SY = SY;
    W->Request.Standardize = Standardize;
    W->Request.Test = Test == "t"            ? IndependenceTest::T
                      : Test == "chi-square" ? IndependenceTest::ChiSquare
                                             : IndependenceTest::Permutation;
    W->Request.Permutations = Permutations;
    W->Request.Seed = Seed;
    W->Request.Adjust = AdjustmentOf(Adjust);
    // OnCallingThread stays false, so even a small table is offloaded and the waiting caller can
    // hear Ctrl-C. Path keeps its default, as the computation takes only the pool from its engine.
    CallPlan Plan;
    Plan.Threads = Threads;
    ModuleCalls().Run(Plan, [W](Engine& E, const std::atomic<bool>& Cancel) {
        DependenceObserver Quiet;
        W->Record = ComputeDependence(W->Table, {}, W->Request, E.Pool(), Quiet, &Cancel);
    });
    py::list Pairs;
    for (const DependencePair& Pair : W->Record.Pairs) {
        py::list Measured, P, Q;
        for (std::size_t M = 0; M < W->Request.Measures.size(); ++M) {
            // A pair that was not computed gets None for each measure without its vectors being
            // indexed, so the three lists keep one entry per requested measure, in the order
            // requested.
            Measured.append(Pair.Computed ? RealOrNone(Pair.Values[M]) : py::none());
            P.append(Pair.Computed ? RealOrNone(Pair.PValues[M]) : py::none());
            Q.append(Pair.Computed ? RealOrNone(Pair.QValues[M]) : py::none());
        }
        Pairs.append(py::make_tuple(Pair.X, Pair.Y, Pair.N, Measured, P, Q));
    }
    return py::make_tuple(Pairs, W->Record.Ranked, W->Record.Order, W->Record.PermutationSeed);
}

}  // namespace

// pybind11 matches these names to the parameters of Dependence by position, so both lists must
// change together. None of the arguments has a default; against and seed take None as an empty
// optional.
void BindDependence(py::module_& Module) {
    Module.def("dependence", &Dependence, py::arg("values"), py::arg("against"), py::arg("measures"),
               py::arg("alpha"), py::arg("sx"), py::arg("sy"), py::arg("standardize"), py::arg("test"),
               py::arg("permutations"), py::arg("seed"), py::arg("adjust"), py::arg("threads"),
               "(pairs, ranked, order, seed) of the dependence matrix of the columns of values, every pair or each "
               "against the columns of against, as the tool's matrix command computes them; each pair (x, y, n, "
               "values, p-values, q-values), y -1 against the group.");
}

}  // namespace parvelin::python
