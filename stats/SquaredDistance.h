// The squared Euclidean distance between two observations, in the one order
// of operations that every distance and similarity uses: coordinates in
// ascending order, each squared difference added to the running sum (for a
// complex coordinate the real part's first, then the imaginary part's).
#pragma once

#include <cmath>

#include "core/FloatEnvironmentGuard.h"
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

namespace distance_detail {

// Max − Min of Value(I) over I = 1..N.
template <typename ValueOf>
Real Range(int N, ValueOf Value) {
    if (N < 1) return 0;
    Real Low = Value(1), High = Value(1);
    for (int I = 2; I <= N; ++I) {
        Low = std::fmin(Low, Value(I));
        High = std::fmax(High, Value(I));
    }
    return High - Low;
}

}  // namespace distance_detail

// No pair's squared distance exceeds these: each coordinate's range in place
// of the pair's difference, put through the same rounded operations, which
// never make a smaller difference's result larger. They raise no flag.
inline Real LargestSquaredDistance(const SampleView& X) {
    const FloatEnvironmentGuard Guard;
    Real R = 0;
    for (int K = 1; K <= X.P; ++K) {
        const Real Delta = distance_detail::Range(X.N, [&](int I) { return X(I, K); });
        R = R + Delta * Delta;
    }
    return R;
}

inline Real LargestSquaredDistance(const ComplexView& X) {
    const FloatEnvironmentGuard Guard;
    Real R = 0;
    for (int K = 1; K <= X.P(); ++K) {
        const Real DeltaRe = distance_detail::Range(X.N(), [&](int I) { return X.Re(I, K); });
        const Real DeltaIm = distance_detail::Range(X.N(), [&](int I) { return X.Im(I, K); });
        R = (R + DeltaRe * DeltaRe) + DeltaIm * DeltaIm;
    }
    return R;
}

}  // namespace parvelin
