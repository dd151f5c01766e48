// An extended value held as the exact sum of two doubles. The hot loops read
// a few vectors once per matrix entry, and the x87 unit loads an 80-bit value
// several times slower than a double: a pair of doubles, loaded and added,
// gives the very same extended value back at a fraction of the cost.
#pragma once

#include <cmath>

#include "core/OneBasedVector.h"
#include "core/uVecMat.h"

namespace parvelin::fast {

struct RealPair {
    double Hi = 0;
    double Lo = 0;
};

using PairVector = OneBasedVector<RealPair>;

inline Real Join(const RealPair& P) { return static_cast<Real>(P.Hi) + static_cast<Real>(P.Lo); }

// Holds V as a pair; false when no pair holds it exactly. Within these
// magnitudes the high double takes the leading 53 bits and the low double the
// remaining 11 without rounding, and no conversion overflows or underflows
// (so no floating-point flag but inexact is raised).
inline bool Split(Real V, RealPair& P) {
    const Real Magnitude = std::fabs(V);
    if (V != 0 && !(Magnitude >= 0x1p-960L && Magnitude <= 0x1p+1000L)) return false;
    P.Hi = static_cast<double>(V);
    P.Lo = static_cast<double>(V - static_cast<Real>(P.Hi));
    return Join(P) == V;
}

// Splits every value into Pairs; false when one of them cannot be held.
inline bool SplitAll(const OneBasedVector<Real>& Values, PairVector& Pairs) {
    const int Count = Values.Size();
    Pairs.Resize(Count);
    for (int I = 1; I <= Count; ++I)
        if (!Split(Values[I], Pairs[I])) return false;
    return true;
}

}  // namespace parvelin::fast
