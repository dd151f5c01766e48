// Upper tails of Student's t distribution computed directly, not as 1 − cdf,
// so that a tail far below the rounding of 1 keeps its relative accuracy:
// P(t_d > T) = f_d(T)·∫_0^∞ (f_d(T + v)/f_d(T)) dv with the density f_d, the
// ratio formed as exp(−(d + 1)/2 · log1p((2Tv + v²)/(d + T²))) and the
// integral taken by exp-sinh quadrature, whose nodes cover both the heavy
// tail of few degrees of freedom and the narrow one of a far tail.
#pragma once

#include "core/uVecMat.h"

namespace parvelin {

// P(t_D > T) for T = √D·R/√(1 − R²), D > 0 degrees of freedom and a
// correlation R (clamped to [−1, 1]): T itself, infinite at |R| = 1, is
// never formed.
Real StudentTailOfCorrelation(Real D, Real R);

// ln Γ(A + 1/2) − ln Γ(A) for A > 0, accurate in absolute terms also where
// both logarithms are huge.
Real LogGammaHalfRatio(Real A);

}  // namespace parvelin
