// The machine-readable forms of a number that every output file and the
// tool's JSON share, independent of the locale.
#pragma once

#include <string>

#include "core/uVecMat.h"

namespace parvelin {

// Decimal with 21 significant digits ("1.00000000000000000000e+00") and the
// hexadecimal form of printf's %La ("0x8p-3").
std::string DecimalString(Real Value);
// The shortest decimal that reads back to Value ("0.01" for the Real nearest
// 1/100), in printf's %g form.
std::string ShortestDecimal(Real Value);
std::string HexString(Real Value);

}  // namespace parvelin
