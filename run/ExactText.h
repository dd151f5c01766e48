// The texts that give back a Real exactly, for every front end that shows
// more than a double holds: the tool's JSON and CSV, the R package's
// exact = TRUE.
#pragma once

#include <string>

#include "core/uVecMat.h"

namespace parvelin {

// Decimal with 21 significant digits ("1.00000000000000000000e+00") and the
// hexadecimal form of printf's %La ("0x8p-3"), both independent of the
// locale.
std::string DecimalString(Real Value);
// The shortest decimal that reads back to Value ("0.01" for the Real nearest
// 1/100), in printf's %g form.
std::string ShortestDecimal(Real Value);
std::string HexString(Real Value);

}  // namespace parvelin
