// Double centring and the reduction of two centred matrices, shared by the
// distance statistics and the similarity statistics. The formulas of the
// centred entries, of the trace corrections and of the coherence are the one
// source for both the reference loops and the fast sides (fast/), which form
// the same entries on the fly instead of storing them.
#pragma once

#include <cstdint>

#include "core/HotInline.h"
#include "core/OneBasedVector.h"
#include "core/SquareMatrix.h"
#include "core/uVecMat.h"
#include "stats/Results.h"

namespace parvelin {

// The statistics' threshold: a squared variance below it counts as zero.
// Every comparison with it is strict.
constexpr Real EPS = 1e-5L;

// N², the number of entries of an N×N matrix, formed in 64 bits (exact in
// the extended type for every N).
inline Real EntryCount(int N) { return static_cast<Real>(static_cast<std::int64_t>(N) * N); }

// Székely's centred entry from the entry D, the mean Ri of its row, the mean
// Cj of its column and the mean A of the row means.
ParvelinHotInline Real SzekelyEntry(Real D, Real Ri, Real Cj, Real A) { return ((D - Ri) - Cj) + A; }

// The mean of the row means R[1..N], summed over ascending rows.
Real MeanOfMeans(int N, const OneBasedVector<Real>& R);

// The unbiased centring lowers the diagonal of the Székely-centred matrix by
// R0 and raises the entries off it by R1; both come from the trace of that
// matrix, its diagonal CentredDiagonal(I) summed over ascending rows.
struct UnbiasedCorrections {
    Real R0 = 0;
    Real R1 = 0;
};
template <typename DiagonalOf>
UnbiasedCorrections UnbiasedCorrectionsOf(int N, DiagonalOf CentredDiagonal) {
    Real Trace = 0;
    for (int I = 1; I <= N; ++I) Trace = Trace + CentredDiagonal(I);
    const Real A = Trace / (N - 1);
    return {(1 - static_cast<Real>(1) / N) * A, A / N};
}
ParvelinHotInline Real UnbiasedOffDiagonal(Real Szekely, const UnbiasedCorrections& C) { return Szekely + C.R1; }
ParvelinHotInline Real UnbiasedDiagonal(Real Szekely, const UnbiasedCorrections& C) { return Szekely - C.R0; }

// Székely's double centring of an N×N matrix, in place:
// D[I][J] := ((D[I][J] − R[I]) − C[J]) + A with row means R, column means C
// and the mean A of the row means, all taken from the uncentred matrix.
void SzekelyDoubleCenter(SquareMatrix<Real>& D);

// The double centring above followed by the removal of its component along
// the centring matrix, which leaves a symmetric matrix with zero trace: the
// upper triangle is corrected and copied into the lower one.
void UnbiasedDoubleCenter(SquareMatrix<Real>& D);

// The covariance XY and the variances XX and YY of two centred matrices.
struct Moments {
    Real XY = 0;
    Real XX = 0;
    Real YY = 0;
};

// (1/N²)·ΣΣ DX·DY, DX·DX, DY·DY over two N×N matrices, summed row by row;
// then the guard of FinishVarCoVar.
Moments VarCoVar(const SquareMatrix<Real>& DX, const SquareMatrix<Real>& DY);

// The end of VarCoVar on the three raw sums: division by N², then the guard:
// a variance below EPS, or a pair whose geometric mean is below EPS, is set to
// 0. XY is never changed by the guard.
Moments FinishVarCoVar(int N, const Moments& Sums);

// XY / sqrt(XX·YY), or 0 when a variance fell below EPS: the normalised
// statistic of both measures.
Real CorrelationFromMoments(const Moments& M);
CorrelationResult CorrelationOf(const Moments& M);

// The covariances of the centred matrices of the parts of two complex
// samples: X real with Y real, X real with Y imaginary, X imaginary with Y
// imaginary and X imaginary with Y real. Each is its raw sum divided by N²
// (PartCovariance), without the guard.
struct PartCovariances {
    Real ReRe = 0;
    Real ReIm = 0;
    Real ImIm = 0;
    Real ImRe = 0;
};
inline Real PartCovariance(int N, Real Sum) { return Sum / EntryCount(N); }

// The coherence of two complex samples from the moments of their complex
// matrices and the covariances of their parts: the total is the correlation
// of the complex matrices, split in proportion to the same-part sum
// ReRe + ImIm and the cross-part sum ReIm + ImRe. Tot, Re and Im are 0 when a
// complex variance is below EPS; TotCovar is the complex covariance.
CoherenceResult CoherenceFromMoments(const Moments& Total, const PartCovariances& Parts);

}  // namespace parvelin
