#include "table/CellNumber.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <locale.h>

#include "core/CLocale.h"

namespace parvelin {
namespace {

bool IsDigit(char C, bool Hex) {
    return Hex ? std::isxdigit(static_cast<unsigned char>(C)) != 0 : std::isdigit(static_cast<unsigned char>(C)) != 0;
}

// Accepts [+-] digits [. digits] [e [+-] digits] with at least one mantissa
// digit, or the same in hexadecimal after "0x" with a "p" exponent. strtold
// alone would also take "inf", "nan" and a trailing mess, which a table of
// measurements must not contain.
bool PointedNumberSyntax(const std::string& Cell) {
    size_t I = 0;
    const size_t End = Cell.size();
    if (I < End && (Cell[I] == '+' || Cell[I] == '-')) ++I;
    bool Hex = false;
    if (I + 1 < End && Cell[I] == '0' && (Cell[I + 1] == 'x' || Cell[I + 1] == 'X')) {
        Hex = true;
        I += 2;
    }
    size_t Digits = 0;
    while (I < End && IsDigit(Cell[I], Hex)) ++I, ++Digits;
    if (I < End && Cell[I] == '.') {
        ++I;
        while (I < End && IsDigit(Cell[I], Hex)) ++I, ++Digits;
    }
    if (Digits == 0) return false;
    const char Mark = Hex ? 'p' : 'e';
    if (I < End && std::tolower(static_cast<unsigned char>(Cell[I])) == Mark) {
        ++I;
        if (I < End && (Cell[I] == '+' || Cell[I] == '-')) ++I;
        size_t ExponentDigits = 0;
        while (I < End && IsDigit(Cell[I], false)) ++I, ++ExponentDigits;
        if (ExponentDigits == 0) return false;
    }
    return I == End;
}

// 10^0 … 10^27: every one exact in a Real, since 5^27 < 2^64.
constexpr Real ExactPowersOfTen[] = {1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,
                                     1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L,
                                     1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};
constexpr int MaxExactPower = 27;
constexpr int MaxExactDigits = 18;  // below 2^63: exact in a Real, and in a signed 64-bit integer

// The decimal number of a cell whose syntax is checked, when it has at most
// 18 significant digits and a power of ten up to 10^±27: then the digits D
// and the power P are both exact in a Real, and D·P or D/P is one correctly
// rounded operation on them, the value strtold gives, at a small part of its
// cost. False for any other cell.
bool ExactDecimal(const std::string& Cell, Real& Value) {
    std::size_t I = 0;
    const std::size_t End = Cell.size();
    const bool Negative = Cell[0] == '-';
    if (Cell[0] == '+' || Negative) ++I;
    if (I + 1 < End && Cell[I] == '0' && (Cell[I + 1] == 'x' || Cell[I + 1] == 'X')) return false;
    std::int64_t Digits = 0;
    int Significant = 0;
    int Exponent = 0;
    bool Fraction = false;
    for (; I < End && Cell[I] != 'e' && Cell[I] != 'E'; ++I) {
        if (Cell[I] == '.') {
            Fraction = true;
            continue;
        }
        if (Fraction) --Exponent;
        if (Digits == 0 && Cell[I] == '0') continue;
        if (++Significant > MaxExactDigits) return false;
        Digits = 10 * Digits + (Cell[I] - '0');
    }
    if (I < End) {
        ++I;
        const bool NegativePower = Cell[I] == '-';
        if (Cell[I] == '+' || NegativePower) ++I;
        int Power = 0;
        for (; I < End; ++I) {
            Power = 10 * Power + (Cell[I] - '0');
            if (Power > 1000) return false;
        }
        Exponent += NegativePower ? -Power : Power;
    }
    if (Exponent < -MaxExactPower || Exponent > MaxExactPower) return false;
    const Real Signed = static_cast<Real>(Negative ? -Digits : Digits);
    Value = Exponent >= 0 ? Signed * ExactPowersOfTen[Exponent] : Signed / ExactPowersOfTen[-Exponent];
    if (Digits == 0 && Negative) Value = -Value;
    return true;
}

}  // namespace

bool ParseCell(const std::string& Cell, Real& Value, char Decimal) {
    if (Decimal != '.') {
        if (Cell.find('.') != std::string::npos) return false;
        std::string Pointed = Cell;
        std::replace(Pointed.begin(), Pointed.end(), Decimal, '.');
        return ParseCell(Pointed, Value);
    }
    if (!PointedNumberSyntax(Cell)) return false;
    if (ExactDecimal(Cell, Value)) return true;
    errno = 0;
    char* Stop = nullptr;
    const Real Parsed = strtold_l(Cell.c_str(), &Stop, CLocale());
    if (Stop != Cell.c_str() + Cell.size() || !std::isfinite(Parsed)) return false;
    Value = Parsed;
    return true;
}

bool HasNumberSyntax(const std::string& Cell, char Decimal) {
    if (Decimal == '.') return PointedNumberSyntax(Cell);
    if (Cell.find('.') != std::string::npos) return false;
    std::string Pointed = Cell;
    std::replace(Pointed.begin(), Pointed.end(), Decimal, '.');
    return PointedNumberSyntax(Pointed);
}

}  // namespace parvelin
