// The seed of one unit of a study, a function of the study's seed and the
// unit's coordinates alone, so that any number of threads or processes draws
// the same samples and orders for it. The unit seeds the run's generator and
// its permutation test with it, as `run --seed` does with its seed.
#pragma once

#include <cstdint>

namespace parvelin {

// Level and Repetition count from 0.
std::uint32_t UnitSeed(std::uint32_t StudySeed, int Level, int Repetition);

}  // namespace parvelin
