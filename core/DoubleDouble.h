// An extended value held as the unevaluated sum of two doubles, and the
// exact sum of two values that builds such sums. The hot loops read a few
// vectors once per matrix entry, and the x87 unit loads an 80-bit value
// several times slower than a double: a pair of doubles, loaded and added,
// gives the very same extended value back at a fraction of the cost; and
// 106 bits hold every 64-bit value, so sums of pairs lose nothing that the
// extended type would keep.
#pragma once

#include <cmath>

#include "core/OneBasedVector.h"
#include "core/uVecMat.h"

namespace parvelin {

struct DoubleDouble {
    double Hi = 0;
    double Lo = 0;
};

using PairVector = OneBasedVector<DoubleDouble>;

inline Real Join(const DoubleDouble& P) { return static_cast<Real>(P.Hi) + static_cast<Real>(P.Lo); }

// V rounded to a double, and the rest rounded to a double: exact for every V
// whose magnitude Split accepts.
inline DoubleDouble Narrowed(Real V) {
    const double Hi = static_cast<double>(V);
    return {Hi, static_cast<double>(V - static_cast<Real>(Hi))};
}

// Holds V as a pair; false when no pair holds it exactly. Within these
// magnitudes the high double takes the leading 53 bits and the low double the
// remaining 11 without rounding, and no conversion overflows or underflows
// (so no floating-point flag but inexact is raised).
inline bool Split(Real V, DoubleDouble& P) {
    const Real Magnitude = std::fabs(V);
    if (V != 0 && !(Magnitude >= 0x1p-960L && Magnitude <= 0x1p+1000L)) return false;
    P = Narrowed(V);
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

// S + E = A + B exactly (Knuth), for doubles, Reals and vector lanes.
template <typename D>
inline D TwoSum(D A, D B, D& E) {
    const D S = A + B;
    const D BVirtual = S - A;
    const D AVirtual = S - BVirtual;
    E = (A - AVirtual) + (B - BVirtual);
    return S;
}

// S + E = A + B exactly, for |A| >= |B| or A = 0 (Dekker).
template <typename D>
inline D FastTwoSum(D A, D B, D& E) {
    const D S = A + B;
    E = B - (S - A);
    return S;
}

}  // namespace parvelin
