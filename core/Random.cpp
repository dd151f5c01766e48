/*
 * Forwards seeding and draws to the one DefaultGenerator, so all callers advance one shared
 * sequence.
 */
#include "core/Random.h"

#include "core/RandomGenerator.h"

namespace parvelin {

void Randomize() { DefaultGenerator().Randomize(); }

Real Random() { return DefaultGenerator().Random(); }

void SetRandomSeed(std::uint32_t Seed) { DefaultGenerator().FixSeeds(Seed); }

}  // namespace parvelin
