// The distance and similarity matrices of a sample, real or complex, filled in
// the reference order into a matrix sized by the sample: the one place where
// the reference loops and the permutation tests form them, so both hold the
// same bits.
#pragma once

#include "core/SampleView.h"
#include "core/SquareMatrix.h"
#include "stats/MatrixFills.h"
#include "stats/SquaredDistance.h"

namespace parvelin {

inline void FillDistances(SquareMatrix<Real>& D, const SampleView& X) {
    FillDistanceMatrix(
        X.N, [&](int I, int J) { return SquaredDistance(X, I, J); }, [&](int I, int J, Real V) { D(I, J) = V; });
}

inline void FillDistances(SquareMatrix<Real>& D, const ComplexView& X) {
    FillDistanceMatrix(
        X.N(), [&](int I, int J) { return ComplexSquaredDistance(X, I, J); },
        [&](int I, int J, Real V) { D(I, J) = V; });
}

inline void FillSimilarities(SquareMatrix<Real>& D, const SampleView& X, Real Alpha, Real S) {
    FillSimilarityMatrix(
        X.N, Alpha, S, [&](int I, int J) { return SquaredDistance(X, I, J); },
        [&](int I, int J, Real V) { D(I, J) = V; });
}

inline void FillSimilarities(SquareMatrix<Real>& D, const ComplexView& X, Real Alpha, Real S) {
    FillSimilarityMatrix(
        X.N(), Alpha, S, [&](int I, int J) { return ComplexSquaredDistance(X, I, J); },
        [&](int I, int J, Real V) { D(I, J) = V; });
}

}  // namespace parvelin
