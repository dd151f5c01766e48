/*
 * Prepares once, in the constructor, what all permutations share: the projections of X's and Y's
 * matrices off Z's, and the one divisor that turns their sum of products into a correlation. Z's
 * matrix is dropped when the constructor ends. Statistics then only reads this state, so an order
 * costs a folded sum and a division.
 */
#include "permutation/PartialSides.h"

#include <cmath>
#include <memory>
#include <stdexcept>

#include "core/FloatErrors.h"
#include "permutation/BatchedSidesWorker.h"
#include "permutation/FoldedSums.h"
#include "stats/BiasCorrected.h"

namespace parvelin {
namespace {

// A − Coefficient·C, in place.
void Project(SquareMatrix<Real>& A, const SquareMatrix<Real>& C, Real Coefficient) {
    const int N = A.N();
    for (int I = 1; I <= N; ++I)
        for (int J = 1; J <= N; ++J) A(I, J) = A(I, J) - Coefficient * C(I, J);
}

// The square root of 1 − R², or 0 where rounding put |R| at 1 or beyond.
Real RootUnexplained(Real R) {
    // The product form keeps digits that 1 − R·R would lose for R near ±1.
    const Real Rest = (1 - R) * (1 + R);
    return Rest > 0 ? std::sqrt(Rest) : 0;
}

}  // namespace

PartialSides::PartialSides(const SampleView& XView, const SampleView& YView, const SampleView& ZView) {
    if (XView.N != YView.N || XView.N != ZView.N)
        throw std::invalid_argument("the three samples must have the same number of observations");
    SquareMatrix<Real> Z;
    const Real UnitX = UCentredDistances(X, XView);
    const Real UnitY = UCentredDistances(Y, YView);
    const Real UnitZ = UCentredDistances(Z, ZView);
    ClearFloatErrors();
    // Taken before Project overwrites X and Y: the divisor is built from the norms of the
    // unprojected matrices.
    const Real XX = UProduct(X, X), YY = UProduct(Y, Y), ZZ = UProduct(Z, Z);
    const CorrelationResult XY = BcCorrelationOf(UProduct(X, Y), XX, YY, UnitX, UnitY);
    const CorrelationResult XZ = BcCorrelationOf(UProduct(X, Z), XX, ZZ, UnitX, UnitZ);
    const CorrelationResult YZ = BcCorrelationOf(UProduct(Y, Z), YY, ZZ, UnitY, UnitZ);
    // A guarded correlation with Z is 0: nothing is then projected off.
    if (XZ.R != 0) Project(X, Z, XZ.XY / ZZ);
    if (YZ.R != 0) Project(Y, Z, YZ.XY / ZZ);
    // |P_x|² = (A·A)(1 − R*xz²), and the same for Y.
    if (XY.XX != 0 && XY.YY != 0)
        Denominator = static_cast<Real>(N()) * (N() - 3) * (std::sqrt(XX) * RootUnexplained(XZ.R)) *
                      (std::sqrt(YY) * RootUnexplained(YZ.R));
    // Folded last: Project subtracts Z entry by entry, so X must still have Z's layout there.
    Fold(X);
    RaiseFloatErrors();
}

std::vector<Real> PartialSides::Statistics(const std::vector<RowOrder>& Orders) const {
    ClearFloatErrors();
    std::vector<Real> Values = FoldedSums(X, Y, Orders);
    // The sums are undivided, so n(n − 3) sits in the divisor: 10·7 = 70 for n = 10. With a
    // divisor of 0 every permuted 0 ties with the observed 0, and the p-value is 1.
    for (Real& V : Values) V = Denominator > 0 ? V / Denominator : 0;
    RaiseFloatErrors();
    return Values;
}

PermutationTest TestPartialSides(const PartialSides& Sides, std::int64_t Permutations, std::uint64_t Seed,
                                 const PermutationControls& Controls, WorkerPool& Pool) {
    return RunPermutations(
        Sides.N(), Permutations, Seed,
        [&Sides] { return std::make_unique<BatchedSidesWorker<PartialSides>>(Sides); }, Controls, Pool);
}

}  // namespace parvelin
