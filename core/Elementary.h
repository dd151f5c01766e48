// Extended-precision elementary functions. Every computation calls these (or
// std::sqrt) so that the reference and the fast paths of the statistics agree
// bit for bit: the results depend on the argument only, wherever and on
// whichever thread they are computed.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/ExpDoubleDouble.h"
#include "core/uVecMat.h"

namespace parvelin {

namespace elementary_detail {

// Beyond this the result may leave the normal range (underflow below about
// -11355, overflow above 11356); the C library handles those cases.
constexpr double ExpFastLimit = 11000.0;

// Below this magnitude the powers of the argument in the double-double method
// would underflow (and its low part could be subnormal); e^X rounds like 1 + X
// there, to 1 in fact.
constexpr Real ExpTinyLimit = 0x1p-300L;

// The C library's expl. Out of line so that the compiler never folds it for a
// constant argument with a differently rounded value of its own.
Real ExpOutsideFastRange(Real X);

// Y * 2^M for |M| > 1022, with a normal product.
Real ScaleByLargePowerOfTwo(Real Y, int M);

// Y * 2^M for a normal product. Double precision covers the exponents of every
// argument of moderate size with a cheap 64-bit load.
inline Real ScaleByPowerOfTwo(Real Y, int M) {
    if (M < -1022 || M > 1023) return ScaleByLargePowerOfTwo(Y, M);
    const std::uint64_t Bits = static_cast<std::uint64_t>(M + 1023) << 52;
    double Scale;
    std::memcpy(&Scale, &Bits, sizeof Scale);
    return Y * Scale;
}

}  // namespace elementary_detail

// e^X, within one unit in the last place of the 64-bit significand (measured
// error below 0.51 units). Inside |X| <= 11000 it raises no division-by-zero,
// invalid or overflow flag; beyond (and for NaN and infinities) it is the C
// library's expl, with that function's overflow, underflow and subnormal
// results and flags. Exp(0) is exactly 1.
//
// X is split exactly into two doubles and e^X formed in double-double
// arithmetic (core/ExpDoubleDouble.h); the only large rounding is the final
// one, of the pair's sum to the extended type. Inline because the x87
// argument and result otherwise go through slow 80-bit memory moves; the
// order of operations is fixed, so the bits do not depend on the call site.
inline Real Exp(Real X) {
    using namespace elementary_detail;
    if (!std::islessequal(std::fabs(X), static_cast<Real>(ExpFastLimit))) return ExpOutsideFastRange(X);
    if (std::fabs(X) < ExpTinyLimit) return 1 + X;
    const double XHi = static_cast<double>(X);
    const double XLo = static_cast<double>(X - XHi);
    double Hi, Lo;
    std::int64_t K;
    ExpReduced(XHi, XLo, Hi, Lo, K);
    return ScaleByPowerOfTwo(static_cast<Real>(Hi) + static_cast<Real>(Lo), static_cast<int>(K >> 8));
}

// Natural logarithm: the C library's logl.
Real Ln(Real X);

}  // namespace parvelin
