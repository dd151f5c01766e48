/*
 * Out-of-line library calls, and scaling by a power of two built from its bits.
 */
#include "core/Elementary.h"

namespace parvelin {
namespace elementary_detail {

Real ExpOutsideFastRange(Real X) { return std::exp(X); }

Real ScaleByLargePowerOfTwo(Real Y, int M) {
    // 2^M as an x87 value: explicit leading bit, exponent biased by 16383, so M = 1024 stores
    // 17407.
    struct {
        std::uint64_t Significand;
        std::uint16_t Exponent;
    } Bits = {0x8000000000000000ULL, static_cast<std::uint16_t>(M + 16383)};
    Real Scale;
    std::memcpy(&Scale, &Bits, 10);
    return Y * Scale;
}

}  // namespace elementary_detail

Real Ln(Real X) { return std::log(X); }

}  // namespace parvelin
