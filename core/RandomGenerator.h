// A uniform random generator with its own state, so that computations on
// several threads draw independent, reproducible sequences. The process-wide
// functions of core/Random.h serve the default one.
#pragma once

#include <cstdint>
#include <random>

#include "core/uVecMat.h"

namespace parvelin {

class RandomGenerator {
public:
    // Reseeds from the millisecond tick count. A seed is never used twice by
    // one generator: when the tick has not moved past the previous seed, the
    // previous seed + 1 is taken, so two routines that reseed within the same
    // millisecond still draw different sequences. After FixSeeds the seeds
    // follow their sequence instead.
    void Randomize();

    // The next 32-bit output of MT19937 times 2^-32: a Real in [0, 1).
    Real Random() { return static_cast<Real>(Generator()) * 0x1p-32L; }

    // Makes the draws reproducible: the next Randomize seeds with Seed, each
    // later one with the next seed (Seed + 1, Seed + 2, ...).
    void FixSeeds(std::uint32_t Seed);

    // As FixSeeds with 64-bit seeds, each of which seeds MT19937 by both its
    // halves: for a study's units, among which 32-bit seeds would repeat a
    // sample about once in 10^5.
    void FixWideSeeds(std::uint64_t Seed);

private:
    std::mt19937 Generator;
    bool Fixed = false;      // FixSeeds was called: seeds follow a sequence
    bool Wide = false;       // the fixed seeds are 64-bit
    bool Used = false;       // at least one seed has been used
    std::uint32_t Last = 0;  // the seed used last
    std::uint64_t Next = 0;  // the next seed of the fixed sequence; 32-bit ones wrap
};

// The generator behind Randomize, Random and SetRandomSeed.
RandomGenerator& DefaultGenerator();

}  // namespace parvelin
