// The seed of one unit of a study, a function of the study's seed and the
// unit's coordinates alone, so that any number of threads or processes draws
// the same samples and orders for it. The unit seeds the run's generator
// (RandomGenerator::FixWideSeeds) and its permutation test with it. 64 bits:
// with 32, two of a level's 100 000 repetitions would draw the same sample
// about once per level.
#pragma once

#include <cstdint>

namespace parvelin {

// Level and Repetition count from 0.
std::uint64_t UnitSeed(std::uint32_t StudySeed, int Level, int Repetition);

}  // namespace parvelin
