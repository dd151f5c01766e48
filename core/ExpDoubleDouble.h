// The exponential in double-double arithmetic, written once for a single
// double and for a vector of doubles: the scalar Exp and the batch of
// core/ExpBatch.h perform the very same operations lane by lane, so they agree
// bit for bit. Only IEEE double operations that round the same everywhere are
// used (no fused multiply-add: the exact products come from Dekker's
// algorithm, which needs none).
//
// Method (Tang): X = XHi + XLo, K = round(XHi · 256/ln2), J = K mod 256,
// M = (K − J)/256, r = X − K·ln2/256, and
//   e^X = 2^M · 2^(J/256) · e^r,   |r| ≤ ln2/512 (a hair more near ties).
// K·ExpStep1 and K·ExpStep2 are exact, and XHi − K·ExpStep1 is exact (both
// are multiples of the smaller one's last place, and the difference is below
// 2^-9, so it fits 53 bits); r is carried as a double-double to about 2^-99.
// e^r − 1 = r + r²/2 + r³·(1/6 + r/24 + r²/120 + r³/720): r and r²/2 in
// double-double, the cubic tail (below 2^-31) in double; the truncation is
// below 2^-78. The table entry times (1 + p) is formed in double-double, so
// the pair Hi + Lo is within about 2^-77 of 2^(J/256)·e^r, relative, and the
// one rounding to the 64-bit significand adds at most half a unit.
#pragma once

#include <cstdint>
#include <cstring>

#include "core/DoubleDouble.h"
#include "core/ExpTables.h"

namespace parvelin::elementary_detail {

// Rounding V + 1.5·2^52 to double precision rounds V to an integer (for
// |V| < 2^51), which then sits in the low bits of the double's significand.
constexpr double RoundingShift = 0x1.8p52;
constexpr std::int64_t RoundingShiftBits = 0x4338000000000000;

// What the exponential needs of a lane type beyond arithmetic: its integer
// counterpart, bit casts and table look-ups.
template <typename D>
struct LaneOps;

template <>
struct LaneOps<double> {
    using Int = std::int64_t;
    static Int Bits(double V) {
        Int B;
        std::memcpy(&B, &V, sizeof B);
        return B;
    }
    static double FromBits(Int B) {
        double V;
        std::memcpy(&V, &B, sizeof V);
        return V;
    }
    static double Lookup(const double* Table, Int Index) { return Table[Index]; }
};

// A = Hi + Lo with Hi of 26 significant bits (Veltkamp).
template <typename D>
inline void SplitHalves(D A, D& Hi, D& Lo) {
    const D G = A * 134217729.0;
    Hi = G - (G - A);
    Lo = A - Hi;
}

// P + E = A · B exactly (Dekker).
template <typename D>
inline D TwoProduct(D A, D B, D& E) {
    const D P = A * B;
    D AHi, ALo, BHi, BLo;
    SplitHalves(A, AHi, ALo);
    SplitHalves(B, BHi, BLo);
    E = (((AHi * BHi - P) + AHi * BLo) + ALo * BHi) + ALo * BLo;
    return P;
}

// e^(XHi + XLo) = (Hi + Lo) · 2^((K − (K mod 256)) / 256), for |XHi| <= 11000
// and XLo at most half a unit of XHi's last place.
template <typename D>
__attribute__((always_inline)) inline void ExpReduced(D XHi, D XLo, D& Hi, D& Lo, typename LaneOps<D>::Int& K) {
    using Ops = LaneOps<D>;
    const D Shifted = XHi * ExpInvStep + RoundingShift;
    const D KReal = Shifted - RoundingShift;
    K = Ops::Bits(Shifted) - RoundingShiftBits;
    const typename Ops::Int J = K & 255;

    D Carry;
    const D Lead = TwoSum(XHi - KReal * ExpStep1, -(KReal * ExpStep2), Carry);
    D RLo;
    const D R = TwoSum(Lead, Carry + (XLo - KReal * ExpStep3), RLo);

    D SquareLo;
    const D Square = TwoProduct(R, R, SquareLo);
    SquareLo = SquareLo + (R + R) * RLo;
    const D Cubic = (Square * R) * (1.0 / 6 + R * (1.0 / 24 + R * (1.0 / 120 + R * (1.0 / 720))));
    D PLo;
    const D P = FastTwoSum(R, 0.5 * Square, PLo);
    PLo = PLo + (RLo + (0.5 * SquareLo + Cubic));

    const D TableHi = Ops::Lookup(ExpTableHi, J);
    const D TableLo = Ops::Lookup(ExpTableLo, J);
    D ProductLo;
    const D Product = TwoProduct(TableHi, P, ProductLo);
    ProductLo = ProductLo + (TableHi * PLo + TableLo * P);
    Hi = FastTwoSum(TableHi, Product, Lo);
    Lo = Lo + (TableLo + ProductLo);
}

}  // namespace parvelin::elementary_detail
