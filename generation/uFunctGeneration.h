// The synthetic test samples: six real-valued shapes and four complex maps
// applied to a square grid in the complex plane. Each routine overwrites a
// fixed set of cells of caller-owned buffers in place; every other cell keeps
// what an earlier run left there.
#pragma once

#include "core/RandomGenerator.h"
#include "core/uVecMat.h"

namespace parvelin {

// The line y = x: N evenly spaced points on [0, 1], Y an exact copy of X.
void Linear(int N, DataMatrix& X, DataMatrix& Y);

// Two crossing lines of N div 2 points each: rows 1..N1 rise from (0, 0) to
// (1, 1), rows N1 + 1..2·N1 fall from (0, 1) to (1, 0). For odd N row N is
// left alone.
void XShape(int N, DataMatrix& X, DataMatrix& Y);

// y = sin(7πx) + x at N evenly spaced points on [0, 1].
void LinPeriod1(int N, DataMatrix& X, DataMatrix& Y);

// N points uniform in the unit square; the draws alternate X[1], Y[1], X[2], ...
// The first form draws from the process-wide generator.
void RandBox(int N, DataMatrix& X, DataMatrix& Y);
void RandBox(RandomGenerator& Generator, int N, DataMatrix& X, DataMatrix& Y);

// The unit circle at N evenly spaced abscissae on [−1, 1], odd rows on the
// upper half, even rows on the lower half.
void CircleFull(int N, DataMatrix& X, DataMatrix& Y);

// z = x² + y² over a round(√N)² grid on [−1, 1]²: the grid goes to XY
// (columns 1 and 2), the heights of its first N rows to Z.
void Paraboloid(int N, DataMatrix& Z, DataMatrix& XY);

// w = a·f(z) with a = ARe + i·AIm over a round(√N)² grid z = XRe + i·XIm on
// [−1, 1]²; the responses of the first N grid rows go to YRe and YIm.
void CmplxLinear(int N, Real ARe, Real AIm, DataMatrix& XRe, DataMatrix& XIm, DataMatrix& YRe,
                 DataMatrix& YIm);
void CmplxQuad(int N, Real ARe, Real AIm, DataMatrix& XRe, DataMatrix& XIm, DataMatrix& YRe,
               DataMatrix& YIm);
// The root with non-negative real part; its imaginary part follows the sign of Im z.
void CmplxPrincipleSqrt(int N, Real ARe, Real AIm, DataMatrix& XRe, DataMatrix& XIm,
                        DataMatrix& YRe, DataMatrix& YIm);
// ln|z| + i·arctan(Im z / Re z): the one-argument angle, so z and −z map alike.
// A grid point with Re z = 0 raises "Division by zero".
void CmplxLog(int N, Real ARe, Real AIm, DataMatrix& XRe, DataMatrix& XIm, DataMatrix& YRe,
              DataMatrix& YIm);

}  // namespace parvelin
