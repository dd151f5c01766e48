// Uniform noise on a response: each value gains ((U − 0.5)·2)·A with U drawn
// from a generator after a fresh reseed, a term in [−A, A) for A ≥ 0. The
// forms without a generator draw from the process-wide one.
#pragma once

#include "core/RandomGenerator.h"
#include "core/uVecMat.h"

namespace parvelin {

// Y rows 1..N, column 1.
void AddNoise1(int N, Real A, DataMatrix& Y);
void AddNoise1(RandomGenerator& Generator, int N, Real A, DataMatrix& Y);

// YRe and YIm rows 1..N, column 1; the draws alternate YRe[1], YIm[1], YRe[2], ...
void AddNoise2(int N, Real A, DataMatrix& YRe, DataMatrix& YIm);
void AddNoise2(RandomGenerator& Generator, int N, Real A, DataMatrix& YRe, DataMatrix& YIm);

}  // namespace parvelin
