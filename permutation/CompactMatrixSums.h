// The first pass of the filtered test over compact copies of the centred
// matrices (floats, scaled by a power of two so that the largest lies just
// below 1, their products exact in double and summed in double): a quarter
// of the bytes the exact pass reads, for sides of any kind.
//
// The bound, in the scaled units. With A (X's folded entries, at and above
// the diagonal) and B (Y's) the stored values, S = Σ_{i≤j} A_ij·B_π(i)π(j)
// exactly over P = N(N+1)/2 products and M = Σ|A_ij|·|B_π(i)π(j)| ≤ ‖A‖·‖B‖
// (Frobenius norms, A's over its upper triangle, by Cauchy–Schwarz): a
// float a of an entry A errs by at most u|A| + 2⁻¹⁵⁰ (u = 2⁻²⁴; the second
// term where it falls below float's normal range), so
// a product errs by at most E·|A||B| + 2⁻¹⁴⁸ with E = 2u + u² (entries below
// 1); the pass adds every product through at most D = FoldedSumDepth(N)
// additions in double, which cost γ_D of the products' magnitudes
// (γ_k = k·v/(1 − k·v), v = 2⁻⁵³).
#pragma once

#include "core/SquareMatrix.h"
#include "permutation/CentredSides.h"
#include "permutation/CompactPass.h"

namespace parvelin {

class CompactMatrixSums : public CompactPass {
public:
    explicit CompactMatrixSums(const CentredSides& Exact);
    std::vector<Real> Sums(const std::vector<RowOrder>& Orders) const override;
    Real Error() const override { return Bound; }

private:
    // X's folded (its upper triangle alone), each scaled by 2^−Exponent.
    SquareMatrix<float> X, Y;
    int Exponent = 0;          // the two sides' scales together
    Real Bound = 0;
};

}  // namespace parvelin
