/*
 * Turns the sticky floating-point flags of the calling thread into exceptions: a step is bracketed
 * by a clear before it and a test after it.
 */
#include "core/FloatErrors.h"

#include <cfenv>

namespace parvelin {

const char* const DivisionByZeroMessage = "Division by zero";
const char* const InvalidOperationMessage = "Invalid floating point operation";
const char* const OverflowMessage = "Floating point overflow";
const char* const InvalidArgumentMessage = "Invalid argument";

void ClearFloatErrors() { std::feclearexcept(FE_ALL_EXCEPT); }

void RaiseFloatErrors() {
    const int Raised = std::fetestexcept(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW);
    if (Raised == 0) return;
    // Cleared before any throw, so that the step after a handler starts without these flags.
    std::feclearexcept(FE_ALL_EXCEPT);
    if (Raised & FE_DIVBYZERO) throw FloatError(DivisionByZeroMessage);
    if (Raised & FE_INVALID) throw FloatError(InvalidOperationMessage);
    throw FloatError(OverflowMessage);
}

}  // namespace parvelin
