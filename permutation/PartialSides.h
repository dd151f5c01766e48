// The permutation test of the partial distance correlation of X and Y given
// Z, as R's energy::pdcor.test makes it: X's and Y's U-centred matrices are
// projected off Z's once, and each permutation reorders the rows and columns
// of Y's projection against X's (the same in distribution as energy's
// reordering of X's). Only the inner product of the projections changes, so
// each permutation is one pass over the stored matrices.
#pragma once

#include <cstdint>
#include <vector>

#include "core/SampleView.h"
#include "core/SquareMatrix.h"
#include "permutation/PermutationRun.h"
#include "permutation/PermutationStream.h"

namespace parvelin {

class PartialSides {
public:
    // Three samples of the same number of observations, at least 4.
    PartialSides(const SampleView& X, const SampleView& Y, const SampleView& Z);

    int N() const { return Y.N(); }

    // Eight orders share each row of the matrices read.
    int Batch() const { return 8; }

    // The partial distance correlation of X against Y's rows in each order:
    // the correlation of the projections, whose norms do not change, so the
    // identity gives stats/PartialDistCorr's value to rounding. 0 for every
    // order where the variance guard or Z's explaining X or Y entirely makes
    // that value the same for every order.
    std::vector<Real> Statistics(const std::vector<RowOrder>& Orders) const;

private:
    SquareMatrix<Real> X, Y;  // the projections, X's folded
    Real Denominator = 0;     // n(n−3)·|P_x|·|P_y|, or 0
};

PermutationTest TestPartialSides(const PartialSides& Sides, std::int64_t Permutations, std::uint64_t Seed,
                                 const PermutationControls& Controls, WorkerPool& Pool);

}  // namespace parvelin
