#include "core/Random.h"

#include <chrono>
#include <random>

namespace parvelin {
namespace {

std::mt19937 Generator;

struct SeedState {
    bool Fixed = false;      // SetRandomSeed was called: seeds follow a sequence
    bool Used = false;       // at least one seed has been used
    std::uint32_t Last = 0;  // the seed used last
    std::uint32_t Next = 0;  // the next seed of the fixed sequence
} Seeds;

std::uint32_t TickCount() {
    const auto Elapsed = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Elapsed).count());
}

}  // namespace

void Randomize() {
    std::uint32_t Seed;
    if (Seeds.Fixed) {
        Seed = Seeds.Next++;
    } else {
        Seed = TickCount();
        if (Seeds.Used && Seed <= Seeds.Last) Seed = Seeds.Last + 1;
    }
    Seeds.Used = true;
    Seeds.Last = Seed;
    Generator.seed(Seed);
}

Real Random() {
    return static_cast<Real>(Generator()) * 0x1p-32L;
}

void SetRandomSeed(std::uint32_t Seed) {
    Seeds.Fixed = true;
    Seeds.Next = Seed;
}

}  // namespace parvelin
