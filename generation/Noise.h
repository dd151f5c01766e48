// Uniform noise on a response: each value gains ((U − 0.5)·2)·A with U drawn
// from the shared generator after a fresh reseed, a term in [−A, A) for A ≥ 0.
#pragma once

#include "core/uVecMat.h"

namespace parvelin {

// Y rows 1..N, column 1.
void AddNoise1(int N, Real A, DataMatrix& Y);

// YRe and YIm rows 1..N, column 1; the draws alternate YRe[1], YIm[1], YRe[2], ...
void AddNoise2(int N, Real A, DataMatrix& YRe, DataMatrix& YIm);

}  // namespace parvelin
