// The two conversions between the text of a window field and a Real. The
// separators are parameters, so the same code serves every locale and the
// tests can pick any; the window passes the user's.
#pragma once

#include <stdexcept>
#include <string>

#include "core/uVecMat.h"

namespace parvelin {

// Raised for a field text that is not a number; the message quotes the text
// exactly as typed: "<text>" is an invalid float
class InvalidFloat : public std::runtime_error {
public:
    explicit InvalidFloat(const std::string& Text);
};

// Reads an optionally signed decimal number with an optional exponent
// ("E" or "e"). The text is invalid if it contains the thousands separator,
// or a "." where the decimal separator is something else. Blanks and control
// characters around the number are ignored. The result is the Real nearest
// to the decimal value; a value beyond the range of Real is invalid.
Real StrToReal(const std::string& Text, const std::string& DecimalSeparator,
               const std::string& ThousandSeparator);

// The display form: 15 significant digits, halves away from zero, without
// trailing zeros; the exponent form ("1.2E-6", "2E20") below 0.00001 and
// from 1E15 upwards, the fixed form with at most 14 decimals in between.
// Value must be finite: the runs never show anything else.
std::string RealToStr(Real Value, const std::string& DecimalSeparator);

}  // namespace parvelin
