// Extended-precision elementary functions. Every computation calls these (or
// std::sqrt) so that the reference and the fast paths of the statistics agree
// bit for bit: the results depend on the argument only, wherever and on
// whichever thread they are computed.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/ExpTables.h"
#include "core/uVecMat.h"

namespace parvelin {

namespace elementary_detail {

// Beyond this the result may leave the normal range (underflow below about
// -11355, overflow above 11356); the C library handles those cases.
constexpr double ExpFastLimit = 11000.0;

// Rounding V + 1.5 * 2^52 to double precision rounds V to an integer (for
// |V| < 2^51), which then sits in the low bits of the double's significand.
constexpr double RoundingShift = 0x1.8p52;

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
// Table-driven (Tang): X = (256 M + J) ln2/256 + R with |R| <= ln2/512 (a hair
// more when X * 256/ln2 is close to a half-integer), so that
// e^X = 2^M * 2^(J/256) * e^R. K * ExpStepHi is exact and X - K * ExpStepHi is
// exact by Sterbenz's lemma (or trivially for K = 0), so R carries only the
// rounding of the last reduction step. e^R - 1 is its Taylor polynomial of
// degree 6 (truncation below 2^-78). The table's low part times e^R - 1 is
// left out: it is below 2^-73 of the result. The only large rounding is the
// final addition to the table's high part, so the error stays a little above
// half a unit. Inline because the x87 argument and result otherwise go
// through slow 80-bit memory moves; the order of operations is fixed, so the
// bits do not depend on the call site.
inline Real Exp(Real X) {
    using namespace elementary_detail;
    if (!std::islessequal(std::fabs(X), static_cast<Real>(ExpFastLimit))) return ExpOutsideFastRange(X);

    const double Shifted = static_cast<double>(X * ExpInvStep + RoundingShift);
    std::uint64_t ShiftedBits;
    std::memcpy(&ShiftedBits, &Shifted, sizeof ShiftedBits);
    const int KInt = static_cast<int>(static_cast<std::int64_t>(ShiftedBits << 12) >> 12);
    // From the integer, not from Shifted: the compiler may keep Shifted's
    // unrounded extended value in a register.
    const Real K = KInt;

    const Real R = (X - K * ExpStepHi) - K * ExpStepLo;
    const Real R2 = R * R;
    const Real P = R + R2 * ((0.5 + R * (1.0 / 6)) + R2 * ((1.0 / 24 + R * (1.0 / 120)) + R2 * (1.0 / 720)));

    const int J = KInt & 255;
    const Real Hi = ExpTableHi[J];
    return ScaleByPowerOfTwo(Hi + (ExpTableLo[J] + Hi * P), KInt >> 8);
}

// Natural logarithm: the C library's logl.
Real Ln(Real X);

}  // namespace parvelin
