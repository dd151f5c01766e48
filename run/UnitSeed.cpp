#include "run/UnitSeed.h"

namespace parvelin {
namespace {

// SplitMix64's finaliser: every input bit moves about half the output bits,
// so neighbouring coordinates give unrelated seeds.
std::uint64_t Mix(std::uint64_t Z) {
    Z += 0x9e3779b97f4a7c15ULL;
    Z = (Z ^ (Z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    Z = (Z ^ (Z >> 27)) * 0x94d049bb133111ebULL;
    return Z ^ (Z >> 31);
}

}  // namespace

std::uint64_t UnitSeed(std::uint32_t StudySeed, int Level, int Repetition) {
    return Mix(Mix(Mix(StudySeed) ^ static_cast<std::uint32_t>(Level)) ^ static_cast<std::uint32_t>(Repetition));
}

}  // namespace parvelin
