// Floating-point errors as exceptions. The computations never trap: they clear
// the sticky flags of the floating-point unit before a step and test them after
// it, in the same thread, and a raised flag becomes a FloatError carrying the
// message the user sees.
#pragma once

#include <stdexcept>
#include <string>

namespace parvelin {

class FloatError : public std::runtime_error {
public:
    explicit FloatError(const std::string& Message) : std::runtime_error(Message) {}
};

extern const char* const DivisionByZeroMessage;   // "Division by zero"
extern const char* const InvalidOperationMessage; // "Invalid floating point operation"
extern const char* const OverflowMessage;         // "Floating point overflow"
extern const char* const InvalidArgumentMessage;  // "Invalid argument" (the power rule)

// Forgets every flag raised so far, so that only the next step is judged.
void ClearFloatErrors();

// Throws a FloatError if division by zero, an invalid operation or an
// overflow happened since the last clear (in that order of precedence), and
// clears the flags. Underflow, denormals and inexact results are ignored.
void RaiseFloatErrors();

}  // namespace parvelin
