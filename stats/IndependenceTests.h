// p-values of independence from the bias-corrected distance correlation R*
// of n observations alone, without permutations.
#pragma once

#include "core/uVecMat.h"

namespace parvelin {

// Székely and Rizzo's distance correlation t-test (J. Multivariate Anal. 117,
// 2013; R's energy::dcorT.test): with ν = n(n−3)/2,
// T = √(ν − 1)·R*/√(1 − R*²) and p = P(t_{ν−1} > T), accurate in the far
// tail. N at least 4.
Real DistCorrTPValue(int N, Real BcDistCorr);

// The chi-square test of Shen, Panda and Vogelstein (J. Comput. Graph.
// Statist. 31(1), 2022; hyppo's fast test): p = P(χ²₁ > n·R* + 1) =
// erfc(√((n·R* + 1)/2)), 1 where n·R* + 1 ≤ 0.
Real DistCorrChiSquarePValue(int N, Real BcDistCorr);

}  // namespace parvelin
