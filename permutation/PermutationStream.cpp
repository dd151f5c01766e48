#include "permutation/PermutationStream.h"

namespace parvelin {
namespace {

// The finaliser of SplitMix64: a bijection of 64-bit words that spreads
// every input bit over the whole output.
std::uint64_t Mixed(std::uint64_t Z) {
    Z = (Z ^ (Z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    Z = (Z ^ (Z >> 27)) * 0x94d049bb133111ebULL;
    return Z ^ (Z >> 31);
}

// SplitMix64 from a state that mixes the seed with the permutation's index,
// so neighbouring indices start far apart.
class Stream {
public:
    Stream(std::uint64_t Seed, std::int64_t Index)
        : State(Mixed(Seed) ^ Mixed(static_cast<std::uint64_t>(Index) + Golden)) {}

    std::uint64_t Next() {
        State += Golden;
        return Mixed(State);
    }

    // A word uniform on those that leave Bound's remainders uniform: the
    // words below 2^64 mod Bound are rejected, leaving a multiple of Bound.
    // That remainder lies below Bound, so it is only worked out (a division)
    // for the rare word below Bound.
    std::uint64_t Unbiased(std::uint64_t Bound) {
        std::uint64_t Word = Next();
        while (Word < Bound && Word < (0 - Bound) % Bound) Word = Next();
        return Word;
    }

    // Uniform on 0..Bound−1.
    std::uint64_t Below(std::uint64_t Bound) { return Unbiased(Bound) % Bound; }

private:
    static constexpr std::uint64_t Golden = 0x9e3779b97f4a7c15ULL;
    std::uint64_t State;
};

}  // namespace

RowOrder IdentityOrder(int N) {
    RowOrder Rows;
    Rows.Resize(N);
    for (int I = 1; I <= N; ++I) Rows[I] = I;
    return Rows;
}

void DrawPermutation(std::uint64_t Seed, std::int64_t Index, int N, RowOrder& Rows) {
    Rows.Resize(N);
    for (int I = 1; I <= N; ++I) Rows[I] = I;
    Stream Draw(Seed, Index);
    for (int I = N; I >= 2; --I) {
        const int J = 1 + static_cast<int>(Draw.Below(static_cast<std::uint64_t>(I)));
        const int Kept = Rows[I];
        Rows[I] = Rows[J];
        Rows[J] = Kept;
    }
}

RowShuffles::RowShuffles(int N) : N(N), Reciprocals(static_cast<std::size_t>(N > 1 ? N + 1 : 2), 0) {
    for (int B = 2; B <= N; ++B) Reciprocals[static_cast<std::size_t>(B)] = ~Wide{0} / static_cast<unsigned>(B) + 1;
}

void RowShuffles::Draw(std::uint64_t Seed, std::int64_t Index, RowOrder& Rows) const {
    Rows.Resize(N);
    for (int I = 1; I <= N; ++I) Rows[I] = I;
    Stream Draw(Seed, Index);
    for (int I = N; I >= 2; --I) {
        // Word mod I: the fraction Word/I as the low half of Word·⌈2^128/I⌉,
        // times I, whose whole part is the remainder.
        const Wide Fraction = Reciprocals[static_cast<std::size_t>(I)] * Draw.Unbiased(static_cast<std::uint64_t>(I));
        const Wide Bound = static_cast<unsigned>(I);
        const Wide Upper = (Fraction >> 64) * Bound, Lower = static_cast<std::uint64_t>(Fraction) * Bound;
        const int J = 1 + static_cast<int>((Upper + (Lower >> 64)) >> 64);
        const int Kept = Rows[I];
        Rows[I] = Rows[J];
        Rows[J] = Kept;
    }
}

}  // namespace parvelin
