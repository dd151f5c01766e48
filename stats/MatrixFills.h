// The distance and similarity matrices of a sample in the reference order:
// row by row, each pair I < J computed once and stored in [I][J] and [J][I].
// Put(I, J, Value) stores an entry, so the same loops fill the fixed-size
// matrices of the named building blocks and the work matrices of the
// reference loops.
#pragma once

#include <cmath>

#include "core/FloatErrors.h"
#include "core/uVecMat.h"
#include "stats/Kernel.h"

namespace parvelin {

// Entry [I][J] := sqrt(SquaredDistance(I, J)), 0 on the diagonal.
template <typename SquaredDistanceOf, typename Store>
void FillDistanceMatrix(int N, SquaredDistanceOf SquaredDistance, Store Put) {
    for (int I = 1; I <= N; ++I) {
        Put(I, I, 0);
        for (int J = I + 1; J <= N; ++J) {
            const Real R = std::sqrt(SquaredDistance(I, J));
            Put(I, J, R);
            Put(J, I, R);
        }
    }
}

// Entry [I][J] := the similarity kernel of SquaredDistance(I, J) at Alpha / 2
// and S, 1 on the diagonal. The flags are cleared on entry and tested after
// every row, so the first row that fails is the one reported.
template <typename SquaredDistanceOf, typename Store>
void FillSimilarityMatrix(int N, Real Alpha, Real S, SquaredDistanceOf SquaredDistance, Store Put) {
    ClearFloatErrors();
    const SimilarityKernel Kernel(Alpha / 2, S);
    for (int I = 1; I <= N; ++I) {
        Put(I, I, 1);
        for (int J = I + 1; J <= N; ++J) {
            const Real R = Kernel(SquaredDistance(I, J));
            Put(I, J, R);
            Put(J, I, R);
        }
        RaiseFloatErrors();
    }
}

}  // namespace parvelin
