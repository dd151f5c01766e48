#include "run/DecimalRounding.h"

#include <cctype>
#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "core/FloatEnvironmentGuard.h"

namespace parvelin {

namespace {

// glibc prints the exact binary value and rounds it in the current rounding
// mode. The radix character follows LC_NUMERIC, so only the digits and the
// exponent are taken from the text.
RoundedDecimal Print(Real Magnitude, int Count, int RoundingMode) {
    std::fesetround(RoundingMode);
    char Text[64];
    std::snprintf(Text, sizeof Text, "%.*Le", Count - 1, Magnitude);
    RoundedDecimal Result;
    const char* Char = Text;
    for (; *Char != 'e'; ++Char) {
        if (std::isdigit(static_cast<unsigned char>(*Char))) Result.Digits += *Char;
    }
    Result.Exponent = std::atoi(Char + 1);
    return Result;
}

}  // namespace

RoundedDecimal RoundSignificant(Real Magnitude, int Count) {
    // The digits are read up to the printed exponent, which infinity, NaN
    // and a text cut short by the buffer do not have.
    if (!(std::isfinite(Magnitude) && Magnitude > 0) || Count < 1 || Count > MaxSignificantDigits)
        throw std::invalid_argument("Rounding to significant digits takes a finite magnitude above zero and 1 to " +
                                    std::to_string(MaxSignificantDigits) + " digits");
    FloatEnvironmentGuard Guard;
    // Round-to-nearest printing breaks exact ties to even; a tie exists only
    // when the value has exactly Count + 1 significant digits, the last a 5.
    // Truncating and rounding up then give the same digits.
    const RoundedDecimal Truncated = Print(Magnitude, Count + 1, FE_TOWARDZERO);
    const bool Tie = Truncated.Digits.back() == '5' &&
                     Truncated == Print(Magnitude, Count + 1, FE_UPWARD);
    return Print(Magnitude, Count, Tie ? FE_UPWARD : FE_TONEAREST);
}

}  // namespace parvelin
