// The similarity statistics: each sample becomes a matrix of stretched-
// exponential similarities exp(−distance^Alpha / S), both matrices are centred
// by the unbiased double centring, and their normalised inner product is the
// similarity correlation (real samples) or the total of the similarity
// coherence (complex samples, with its split into a real and an imaginary share).
//
// SimCorr and SimCoh compute on reference loops (stats/ReferenceLoops.h) with
// the unit's own work matrices, which every call overwrites: calls must not
// overlap (a thread of its own takes an Engine of its own). A floating-point
// error ends a call with a FloatError before any output it would spoil is
// written.
#pragma once

#include "core/uVecMat.h"

namespace parvelin {

// Base raised to Exponent, with the cases tested in this order:
//   exponent 0                               → 1 (also for base 0);
//   base 0 and a positive exponent           → 0;
//   integral exponent with |e| ≤ 2147483647  → repeated squaring and
//     multiplication by the right-to-left binary method (Result starts at 1;
//     for each bit of |e| from the lowest, a set bit multiplies Result by the
//     current square, and the square is squared only while higher bits
//     remain), then the reciprocal for a negative exponent — exponent 1
//     therefore returns the base unchanged;
//   positive base                            → exp(e·ln(base));
//   otherwise                                → throws FloatError("Invalid argument").
// Division by zero (base 0, negative integral exponent) and overflow are left
// in the floating-point flags, as by any arithmetic operator, for the caller's
// RaiseFloatErrors.
Real Power(Real Base, Real Exponent);

// The similarity correlation XY / sqrt(XX·YY) of X (columns 1..P) and Y
// (columns 1..Q), rows 1..N, at the common exponent Alpha and the scales SX and
// SY; 0 when either variance is below EPS. XY, XX and YY receive the
// covariance and variances of the centred matrices, after the guard of
// VarCoVar. N must be at least 2.
Real SimCorr(int N, int P, int Q, Real Alpha, Real SX, Real SY, const DataMatrix& X, const DataMatrix& Y,
             Real& XY, Real& XX, Real& YY);

// The similarity coherence of the complex samples X = XReData + i·XImData and
// Y = YReData + i·YImData. TotCovar receives the covariance of the centred
// complex similarity matrices and TotCoh the correlation they give (as
// SimCorr). ReCoh and ImCoh split TotCoh in proportion to the cross-
// covariances of the matrices of the real parts and of the imaginary parts:
// real share ZXRYR + ZXIYI, imaginary share ZXRYI + ZXIYR, each divided by
// their sum unless that sum is below EPS. When either complex variance is
// below EPS the three coherences are 0 and TotCovar keeps its computed value.
// TotCovar is written as soon as it is known: an error in the later
// similarities of the parts (a negative Alpha with coinciding real parts, for
// instance) leaves it set and the three coherences untouched.
void SimCoh(int N, int P, int Q, Real Alpha, Real SX, Real SY, const DataMatrix& XReData,
            const DataMatrix& XImData, const DataMatrix& YReData, const DataMatrix& YImData, Real& TotCoh,
            Real& ReCoh, Real& ImCoh, Real& TotCovar);

// ---------------------------------------------------------------------------
// Building blocks of SimCorr and SimCoh, exported so that they can be checked
// on their own.
//
// Both fill the leading N×N block of D: 1 on the diagonal and, for I < J,
// R = Power(squared distance, Alpha / 2) / S stored as exactly 0 when R > 20
// and as exp(−R) otherwise, in D[I][J] and its mirror D[J][I]. Each judges
// only its own arithmetic: the flags are cleared on entry and tested after
// every row, so the first row that fails is the one reported.

// One kernel value: R = Power(SquaredDistance, HalfAlpha) / S, then exactly 0
// when R > 20 and exp(−R) otherwise.
Real Similarity(Real SquaredDistance, Real HalfAlpha, Real S);

// Squared distance over the real coordinates 1..P of X, summed in ascending K.
void Data2Sim(int N, int P, Real Alpha, Real S, const DataMatrix& X, DistMatrix& D);

// Squared distance over the complex coordinates 1..P: for ascending K,
// R := (R + ΔRe²) + ΔIm².
void CmplxData2Sim(int N, int P, Real Alpha, Real S, const DataMatrix& XRe, const DataMatrix& XIm,
                   DistMatrix& D);

}  // namespace parvelin
