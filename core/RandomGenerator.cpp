/*
 * Picks the seed for each reseeding of the MT19937 state: from a fixed sequence once one has been
 * set, otherwise from a clock. Setting a sequence leaves the state itself alone, so the draws
 * change only at the next Randomize.
 */
#include "core/RandomGenerator.h"

#include <chrono>

namespace parvelin {
namespace {

std::uint32_t TickCount() {
    const auto Elapsed = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(Elapsed).count());
}

}  // namespace

void RandomGenerator::Randomize() {
    if (Fixed && Wide) {
        const std::uint64_t Wider = Next++;
        std::seed_seq Halves{static_cast<std::uint32_t>(Wider), static_cast<std::uint32_t>(Wider >> 32)};
        Generator.seed(Halves);
        return;
    }
    std::uint32_t Seed;
    if (Fixed) {
        Seed = static_cast<std::uint32_t>(Next++);
    } else {
        Seed = TickCount();
        // With Last = 500, a tick of 499 or 500 gives the seed 501.
        if (Used && Seed <= Last) Seed = Last + 1;
    }
    Used = true;
    Last = Seed;
    Generator.seed(Seed);
}

void RandomGenerator::FixSeeds(std::uint32_t Seed) {
    Fixed = true;
    Wide = false;
    Next = Seed;
}

void RandomGenerator::FixWideSeeds(std::uint64_t Seed) {
    Fixed = true;
    Wide = true;
    Next = Seed;
}

RandomGenerator& DefaultGenerator() {
    static RandomGenerator Default;
    return Default;
}

}  // namespace parvelin
