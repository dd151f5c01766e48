// The process-wide uniform random generator shared by every routine that
// draws without a generator of its own (see core/RandomGenerator.h).
#pragma once

#include <cstdint>

#include "core/uVecMat.h"

namespace parvelin {

// Reseeds the generator from the millisecond tick count. A seed is never used
// twice in one process: when the tick has not moved past the previous seed,
// the previous seed + 1 is taken, so two routines that reseed within the same
// millisecond still draw different sequences.
void Randomize();

// The next 32-bit output of MT19937 times 2^-32: a Real in [0, 1).
Real Random();

// Makes the draws reproducible: the next Randomize seeds with Seed, each later
// one with the next seed (Seed + 1, Seed + 2, ...).
void SetRandomSeed(std::uint32_t Seed);

}  // namespace parvelin
