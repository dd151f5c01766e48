// The squared Euclidean distance between two observations, in the one order
// of operations that every distance and similarity uses: coordinates in
// ascending order, each squared difference added to the running sum (for a
// complex coordinate the real part's first, then the imaginary part's).
#pragma once

#include "core/uVecMat.h"

namespace parvelin {

inline Real SquaredDistance(const DataMatrix& X, int P, int I, int J) {
    Real R = 0;
    for (int K = 1; K <= P; ++K) {
        const Real Delta = X[I][K] - X[J][K];
        R = R + Delta * Delta;
    }
    return R;
}

inline Real ComplexSquaredDistance(const DataMatrix& XRe, const DataMatrix& XIm, int P, int I, int J) {
    Real R = 0;
    for (int K = 1; K <= P; ++K) {
        const Real DeltaRe = XRe[I][K] - XRe[J][K];
        const Real DeltaIm = XIm[I][K] - XIm[J][K];
        R = (R + DeltaRe * DeltaRe) + DeltaIm * DeltaIm;
    }
    return R;
}

}  // namespace parvelin
