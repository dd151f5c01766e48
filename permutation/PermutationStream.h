// The random orders of a permutation test. Permutation K of a test draws from
// a stream of its own, seeded from the test's seed and K alone, so the orders,
// and with them the p-values, are the same whichever thread draws them and
// however many threads share the work.
#pragma once

#include <cstdint>
#include <vector>

#include "core/OneBasedVector.h"

namespace parvelin {

// A row order: Rows[I] is the row of Y that meets row I of X, for I from 1
// to N; entry 0 is unused.
using RowOrder = OneBasedVector<int>;

// The rows 1..N in their own order.
RowOrder IdentityOrder(int N);

// Permutation Index (from 1) of the test seeded with Seed, drawn into Rows
// (laid out for N rows) by an unbiased Fisher–Yates shuffle of the identity.
void DrawPermutation(std::uint64_t Seed, std::int64_t Index, int N, RowOrder& Rows);

// The same orders as DrawPermutation for a test of N rows, each remainder
// taken by multiplications with a reciprocal kept for its bound rather than
// by a division (Lemire, Kaser and Kurz, "Faster remainder by direct
// computation", 2019: with 128 bits of reciprocal, exact for every 64-bit
// word).
class RowShuffles {
public:
    explicit RowShuffles(int N);
    void Draw(std::uint64_t Seed, std::int64_t Index, RowOrder& Rows) const;

private:
    __extension__ using Wide = unsigned __int128;
    int N;
    std::vector<Wide> Reciprocals;  // ⌈2^128 / B⌉ at B, for B from 2 to N
};

}  // namespace parvelin
