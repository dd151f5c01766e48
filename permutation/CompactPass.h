// The cheap first pass of a filtered permutation test
// (permutation/FilteredSides.h): for each order of a batch, a sum that lies
// within a proven distance of the sum the exact pass works on,
// Σ_{I≤J} F_IJ·B_π(I)π(J) over the stored matrices (F X's folded, B Y's),
// both in the same units.
#pragma once

#include <vector>

#include "core/uVecMat.h"
#include "permutation/PermutationStream.h"

namespace parvelin {

class CompactPass {
public:
    virtual ~CompactPass() = default;
    // Safe to call from several threads at once.
    virtual std::vector<Real> Sums(const std::vector<RowOrder>& Orders) const = 0;
    // How far a sum may lie from the exact one, at most.
    virtual Real Error() const = 0;
    // How many orders a call best takes at once.
    virtual int Batch() const { return 8; }
};

// The bounds' terms: γ_K = K·Unit/(1 − K·Unit) bounds the relative error of
// K roundings, and the root of a sum of at most 2^26 squares, each rounded
// in the extended type, lies below Root(Squares).
constexpr Real FloatUnit = 0x1p-24L, DoubleUnit = 0x1p-53L, ExtendedUnit = 0x1p-64L;
inline Real Gamma(Real K, Real Unit) { return K * Unit / (1 - K * Unit); }
Real RootUp(Real Squares);

}  // namespace parvelin
