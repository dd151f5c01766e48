// Rounding a Real to a number of significant decimal digits, halves away
// from zero on the exact binary value. The window's display form and the
// sample files' value field both rest on it.
#pragma once

#include <string>

#include "core/uVecMat.h"

namespace parvelin {

// A magnitude written as Digits[0] "." Digits[1..] times ten to the power
// Exponent; Digits[0] is not zero.
struct RoundedDecimal {
    std::string Digits;
    int Exponent = 0;

    bool operator==(const RoundedDecimal& Other) const {
        return Digits == Other.Digits && Exponent == Other.Exponent;
    }
};

// The most significant digits RoundSignificant gives.
constexpr int MaxSignificantDigits = 40;

// Magnitude must be finite and greater than zero, Count from 1 to
// MaxSignificantDigits; anything else throws std::invalid_argument. A carry
// into a new leading digit raises the exponent (9.9999999 at seven digits
// gives "1000000" and exponent 1).
RoundedDecimal RoundSignificant(Real Magnitude, int Count);

}  // namespace parvelin
