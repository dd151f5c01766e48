// The squared Euclidean distance between two observations, in the one order
// of operations that every distance and similarity uses: coordinates in
// ascending order, each squared difference added to the running sum (for a
// complex coordinate the real part's first, then the imaginary part's).
#pragma once

#include "core/SampleView.h"
#include "core/uVecMat.h"

namespace parvelin {

inline Real SquaredDistance(const SampleView& X, int I, int J) {
    const Real* A = X.Row(I);
    const Real* B = X.Row(J);
    Real R = 0;
    for (int K = 0; K < X.P; ++K) {
        const Real Delta = A[K] - B[K];
        R = R + Delta * Delta;
    }
    return R;
}

inline Real ComplexSquaredDistance(const ComplexView& X, int I, int J) {
    const Real* ARe = X.Re.Row(I);
    const Real* BRe = X.Re.Row(J);
    const Real* AIm = X.Im.Row(I);
    const Real* BIm = X.Im.Row(J);
    Real R = 0;
    for (int K = 0; K < X.Re.P; ++K) {
        const Real DeltaRe = ARe[K] - BRe[K];
        const Real DeltaIm = AIm[K] - BIm[K];
        R = (R + DeltaRe * DeltaRe) + DeltaIm * DeltaIm;
    }
    return R;
}

}  // namespace parvelin
