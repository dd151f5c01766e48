// Shared numeric containers and limits. Every array is indexed from 1, so the
// code reads exactly like the mathematics: X[i][k] is coordinate k of
// observation i.
#pragma once

#include <cfloat>
#include <cstring>

namespace parvelin {

using Real = long double;
static_assert(LDBL_MANT_DIG == 64, "Real must be the 80-bit extended type (64 significand bits)");

// Whether two values have the same ten bytes: what keys a kept result, so
// that +0 and −0 differ where == would call them equal.
inline bool SameBits(Real A, Real B) { return std::memcmp(&A, &B, 10) == 0; }

constexpr int MaxN = 2000;  // largest number of observations
constexpr int MaxV = 10;    // largest number of coordinates of one observation

// A fixed-size array whose first element has index 1.
template <typename T, int Size>
struct OneBased {
    T Items[Size];

    T& operator[](int I) { return Items[I - 1]; }
    const T& operator[](int I) const { return Items[I - 1]; }
};

using VVector = OneBased<Real, MaxV>;
using NVector = OneBased<Real, MaxN>;
using DataMatrix = OneBased<VVector, MaxN>;
using DistMatrix = OneBased<NVector, MaxN>;

}  // namespace parvelin
