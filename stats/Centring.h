// Double centring and the reduction of two centred matrices, shared by the
// distance statistics and the similarity statistics.
#pragma once

#include "core/uVecMat.h"

namespace parvelin {

// The statistics' threshold: a squared variance below it counts as zero.
// Every comparison with it is strict.
constexpr Real EPS = 1e-5L;

// Székely's double centring of the leading N×N block, in place:
// D[I][J] := ((D[I][J] − R[I]) − C[J]) + A with row means R, column means C
// and the mean A of the row means, all taken from the uncentred matrix.
void SzekelyDoubleCenter(int N, DistMatrix& D);

// The double centring above followed by the removal of its component along
// the centring matrix, which leaves a symmetric matrix with zero trace.
void UnbiasedDoubleCenter(int N, DistMatrix& D);

// XY, XX, YY := (1/N²)·ΣΣ DX·DY, DX·DX, DY·DY over the leading block, summed
// row by row; then a variance below EPS, or a pair whose geometric mean is
// below EPS, is set to 0. XY is never changed by the guard.
void VarCoVar(int N, Real& XY, Real& XX, Real& YY, const DistMatrix& DX, const DistMatrix& DY);

// The end of VarCoVar on the three raw sums: division by N·N, then the guard.
void FinishVarCoVar(int N, Real& XY, Real& XX, Real& YY);

// XY / sqrt(XX·YY), or 0 when a variance fell below EPS: the normalised
// statistic of both measures.
Real CorrelationFromMoments(Real XY, Real XX, Real YY);

struct Coherence {
    Real Tot = 0;
    Real Re = 0;
    Real Im = 0;
};

// The coherence of two complex samples from the moments of their complex
// matrices and the four cross-covariances of their parts (X real with Y real,
// X real with Y imaginary, ...): the total is the correlation of the complex
// matrices, split in proportion to the same-part sum ZXRYR + ZXIYI and the
// cross-part sum ZXRYI + ZXIYR. All 0 when a complex variance is below EPS.
Coherence CoherenceFromMoments(Real TotCovar, Real TotVarX, Real TotVarY, Real ZXRYR, Real ZXRYI, Real ZXIYI,
                               Real ZXIYR);

}  // namespace parvelin
