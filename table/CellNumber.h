// A table cell as a number: what every table reader of the program accepts.
#pragma once

#include <string>

#include "core/uVecMat.h"

namespace parvelin {

// Parses one cell: a decimal number, correctly rounded to Real whatever the
// locale, or a C99 hexadecimal floating-point literal, read exactly when its
// digits fit the significand. Decimal is the decimal separator, "." or ","
// (then a "." makes the cell no number). Returns false for anything else,
// including infinities, NaNs and values that overflow.
bool ParseCell(const std::string& Cell, Real& Value, char Decimal = '.');

// Whether Cell is written as a number, whatever its value: a cell that is
// and still no Real lies beyond the range of 80-bit numbers.
bool HasNumberSyntax(const std::string& Cell, char Decimal = '.');

}  // namespace parvelin
