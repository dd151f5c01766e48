#include "table/CellNumber.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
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
bool HasNumberSyntax(const std::string& Cell) {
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

}  // namespace

bool ParseCell(const std::string& Cell, Real& Value, char Decimal) {
    if (Decimal != '.') {
        if (Cell.find('.') != std::string::npos) return false;
        std::string Pointed = Cell;
        std::replace(Pointed.begin(), Pointed.end(), Decimal, '.');
        return ParseCell(Pointed, Value);
    }
    if (!HasNumberSyntax(Cell)) return false;
    errno = 0;
    char* Stop = nullptr;
    const Real Parsed = strtold_l(Cell.c_str(), &Stop, CLocale());
    if (Stop != Cell.c_str() + Cell.size() || !std::isfinite(Parsed)) return false;
    Value = Parsed;
    return true;
}

}  // namespace parvelin
