// The leading N×N block of a fixed-size matrix as a matrix sized by N, for
// the centring and the moments, which take those.
#pragma once

#include "core/SquareMatrix.h"
#include "core/uVecMat.h"

namespace parvelin {

inline SquareMatrix<Real> LeadingBlock(int N, const DistMatrix& D) {
    SquareMatrix<Real> Block;
    Block.Resize(N);
    for (int I = 1; I <= N; ++I)
        for (int J = 1; J <= N; ++J) Block(I, J) = D[I][J];
    return Block;
}

}  // namespace parvelin
