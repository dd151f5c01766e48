// The partial distance correlation of X and Y given Z (Székely and Rizzo
// 2014, as R's energy::pdcor defines it): X's and Y's U-centred matrices
// projected off Z's in the (·) inner product, whose correlation is
//   R*(x, y; z) = (R*xy − R*xz·R*yz) / √((1 − R*xz²)(1 − R*yz²)),
// and 0 where that denominator vanishes (Z explains X or Y entirely).
#pragma once

#include "core/SampleView.h"
#include "core/uVecMat.h"

namespace parvelin {

// The partial correlation and the three bias-corrected correlations it is
// made of.
struct PartialResult {
    Real R = 0;
    Real XY = 0;
    Real XZ = 0;
    Real YZ = 0;
};

// Whether a side's R with Z leaves nothing of the side unexplained: 1 − R²
// rounds to 0 or below, so the formula's denominator vanishes.
bool ExplainedEntirely(Real R);

// The formula above; also 0 when rounding puts |R*xz| or |R*yz| at 1 or
// beyond.
PartialResult PartialFromCorrelations(Real XY, Real XZ, Real YZ);

// The partial distance correlation of three samples of the same number of
// observations (at least 4), on stored O(n²) matrices.
PartialResult PartialDistCorr(const SampleView& X, const SampleView& Y, const SampleView& Z);

}  // namespace parvelin
