#include "permutation/CompactPass.h"

#include <cmath>

namespace parvelin {

// The sum of the squares errs by at most γ_(2^26 + 1), below 2^-37 of it,
// and by 2^-16445 for each square that falls below the normal range; the
// product, the root and the last product add an ulp each.
Real RootUp(Real Squares) { return std::sqrt(Squares * (1 + 0x1p-35L) + 0x1p-16400L) * (1 + 0x1p-60L); }

}  // namespace parvelin
