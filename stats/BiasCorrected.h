// Székely and Rizzo's bias-corrected distance correlation R* (Ann. Statist.
// 42(6), 2014): the distance matrices are U-centred,
//   Ã_ij = a_ij − a_i·/(n−2) − a_·j/(n−2) + a_··/((n−1)(n−2)) for i ≠ j, Ã_ii = 0,
// and (Ã·B̃) = Σ_{i≠j} Ã_ij B̃_ij / (n(n−3)) is an unbiased estimator of the
// squared distance covariance, so R* = (Ã·B̃)/√((Ã·Ã)(B̃·B̃)) may be negative.
// These are the straightforward O(n²) forms on stored matrices; the
// large-sample paths (large/) are held to them.
#pragma once

#include "core/SampleView.h"
#include "core/SquareMatrix.h"
#include "stats/Centring.h"
#include "stats/Results.h"

namespace parvelin {

// The fewest observations the U-centring divides by: n − 3 must be positive.
constexpr int BiasCorrectedMinimumN = 4;

// Throws std::invalid_argument, saying what the measure needs, when N is
// below BiasCorrectedMinimumN.
void RequireBiasCorrectedSize(int N);

// The U-centring of a distance matrix (zero diagonal), in place.
void UDoubleCenter(SquareMatrix<Real>& D);

// The unit of a side's U-centred variance for the guard of R* and the
// partial measure: the square of its mean distance between two different
// observations, from Total, the sum of all N² distances (zero diagonal). A
// change of units multiplies the variance and its unit alike, so the guard
// stays where the published statistic is the same in any units.
Real VarianceUnit(int N, Real Total);

// The U-centred distance matrix of a sample; returns the sample's
// VarianceUnit. A floating-point error surfaces as a FloatError.
Real UCentredDistances(SquareMatrix<Real>& D, const SampleView& Sample);

// (A·B): ΣΣ A_ij·B_ij summed row by row (the diagonals are zero), divided by
// n(n−3).
Real UProduct(const SquareMatrix<Real>& A, const SquareMatrix<Real>& B);

// The division that ends (A·B): a sum of products of N×N matrices over
// n(n−3), for sums taken in another order (permutation/CentredSides.h).
Real UProductOfSum(int N, Real Sum);

// R* from the three inner products, under the variance guard taken relative
// to the sides' VarianceUnits UnitX and UnitY: a variance below EPS times its
// unit (or not above 0, as of a constant side), or a pair whose geometric
// mean is below EPS times theirs, makes the result 0; XY, XX, YY of the
// record are the guarded products. Unguarded, R* is XY/√(XX·YY) as the
// absolute guard of distCorr would give it.
CorrelationResult BcCorrelationOf(Real XY, Real XX, Real YY, Real UnitX, Real UnitY);

// Whether the guard of BcCorrelationOf sets a side's variance to 0.
bool UVarianceGuarded(Real Variance, Real Unit);

// A side's U-centred variance (A·A) and its VarianceUnit.
struct USideVariance {
    Real Variance = 0;
    Real Unit = 0;
};
USideVariance USideVarianceOf(const SampleView& S);

// R* of X and Y (the same number of observations, at least 4).
CorrelationResult BcDistCorr(const SampleView& X, const SampleView& Y);

}  // namespace parvelin
