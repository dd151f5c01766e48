// The centred matrices of the two sides of a sample, formed once for a
// permutation test. Centring (Székely's, the unbiased one or the U-centring)
// commutes with reordering the rows and columns
// together, and the variances do not change under it, so the statistic of X
// against Y's rows in any order needs only ΣΣ A_IJ·B_π(I)π(J), plus the four
// part sums of a coherence.
#pragma once

#include <vector>

#include "core/SampleView.h"
#include "core/SquareMatrix.h"
#include "core/WorkerPool.h"
#include "permutation/PermutationStream.h"

namespace parvelin {

class CentredSides {
public:
    // Székely-centred distance matrices, as for DistCorr and DistCoh. With a
    // pool, X's and Y's real matrices are formed on two of its threads, each
    // as alone.
    static CentredSides Distance(const SampleView& X, const SampleView& Y, WorkerPool* Pool = nullptr);
    static CentredSides Distance(const ComplexView& X, const ComplexView& Y);

    // U-centred distance matrices, as for the bias-corrected R*
    // (stats/BiasCorrected.h; the same number of observations, at least 4).
    static CentredSides BiasCorrected(const SampleView& X, const SampleView& Y, WorkerPool* Pool = nullptr);

    // Similarity matrices at exponent Alpha and scales SX, SY under the
    // unbiased centring, as for SimCorr and SimCoh (N at least 2).
    static CentredSides Similarity(const SampleView& X, const SampleView& Y, Real Alpha, Real SX, Real SY);
    static CentredSides Similarity(const ComplexView& X, const ComplexView& Y, Real Alpha, Real SX, Real SY);

    int N() const { return X.N(); }

    // The correlation, or the coherence's Tot, Re and Im, of X against Y's
    // rows in the order Rows. The variances are the displayed statistic's;
    // the covariance sums run over X's folded upper triangle, an order of
    // their own: the identity gives the displayed statistic to rounding, and
    // the same bits on every call. A floating-point error surfaces as a
    // FloatError. Safe to call from several threads at once.
    std::vector<Real> Statistics(const RowOrder& Rows) const;

    // The same for several orders at once, in one pass over the matrices:
    // each order's values are those Statistics gives it alone, to the bit.
    std::vector<std::vector<Real>> Statistics(const std::vector<RowOrder>& Orders) const;

    // For passes over copies of the matrices (permutation/FilteredSides.h):
    // the matrices that Statistics reads, X's folded, and the correlation
    // Statistics makes of a sum of them (not for a coherence).
    bool IsComplex() const { return Complex; }
    const SquareMatrix<Real>& FoldedX() const { return X; }
    const SquareMatrix<Real>& CentredY() const { return Y; }
    Real CorrelationOfSum(Real Sum) const;

private:
    CentredSides() = default;
    // The constant sums ΣΣ A·A and ΣΣ B·B, then the fold of X's matrices.
    void PrepareSums();

    bool Complex = false;
    // R*'s U-centred matrices, whose inner products divide by n(n−3).
    bool UCentred = false;
    // The sides, complex for a coherence, and the parts of a coherence; X's
    // folded into their upper triangles.
    SquareMatrix<Real> X, Y;
    SquareMatrix<Real> XRe, XIm, YRe, YIm;
    Real XX = 0;
    Real YY = 0;
    // R*'s variance units (stats/BiasCorrected.h).
    Real UnitX = 0;
    Real UnitY = 0;
};

}  // namespace parvelin
