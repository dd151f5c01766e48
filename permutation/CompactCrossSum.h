// ΣΣ |x_i − x_j|·|y_π(i) − y_π(j)| of two sorted variables in double
// precision, with an a-priori bound of its error: the cheap first pass of
// the sorted permutation test, which recomputes in its wide sums only the
// orders that this bound cannot tell from the observed one.
//
// The bound, for n observations of the sorted variables' scaled values
// (|v| < 2, so |Δ| < 4). Rounding the values to double moves each by at most
// 2⁻⁵², the sum by at most n²·2⁻⁴⁷. The pass then adds, per observation i,
// T_i = x_i·y_i·c − x_i·Y − y_i·X + XY from sums of at most n terms each
// (every Fenwick query is one summation of its terms, at most n deep): with
// u = 2⁻⁵³, each of X, Y errs by at most γ_n·2n, XY by γ_n·4n + 4nu, so
// T_i (|T_i| ≤ 40n) by at most 36n·γ_n + 200nu; their sum adds γ_n·40n² and
// the doubling nothing. With γ_n ≤ 1.01·nu, the pass errs by at most
// (160n³ + 500n²)·u. The wide sums of the exact pass err by far less than
// 16n²·2⁻⁷⁰, which the bound adds for them.
#pragma once

#include <cstdint>
#include <vector>

#include "core/uVecMat.h"
#include "large/SortedDistance.h"
#include "permutation/PermutationStream.h"

namespace parvelin {

class CompactCrossSum {
public:
    // Two sorted variables of the same number of observations.
    CompactCrossSum(const large::SortedVariable& X, const large::SortedVariable& Y);

    // The count and the sums of x, y and x·y of the observations inserted
    // so far below a rank.
    struct Node {
        double Count = 0, X = 0, Y = 0, XY = 0;
    };

    // The sum for X against Y's rows in the order Rows, in the variables'
    // scaled units. Tree is the caller's storage, reused from order to order.
    double Of(const RowOrder& Rows, std::vector<Node>& Tree) const;

    // How far Of and the exact pass's CrossDistanceSum may lie from each
    // other, at most.
    Real Bound() const { return ErrorBound; }

private:
    std::vector<double> XAscending, YAscending;
    std::vector<std::uint32_t> XObservations;  // at each position of x
    std::vector<std::uint32_t> YRank;          // of each observation of y
    Real ErrorBound = 0;
};

}  // namespace parvelin
