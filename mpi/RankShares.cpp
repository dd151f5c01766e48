/*
 * Deals permutations out by rank and brings the ranks' counts together on rank 0, which sends the
 * totals back.
 */
#include "mpi/RankShares.h"

namespace parvelin {

PermutationShares::Range RankShares::Take(std::int64_t Permutations) {
    // Each rank ends where the next begins: 10 permutations over 3 ranks give 1 to 3, 4 to 6 and 7
    // to 10.
    const auto Bound = [&](int R) { return Permutations * R / Messages.Ranks(); };
    return {Bound(Messages.Rank()) + 1, Bound(Messages.Rank() + 1)};
}

std::vector<std::int64_t> RankShares::Total(const std::vector<std::int64_t>& Counts) {
    const std::size_t Bytes = Counts.size() * sizeof(std::int64_t);
    std::vector<std::int64_t> Sum = Counts;
    std::vector<std::int64_t> Other(Messages.Rank() == 0 ? Counts.size() : 0);
    Messages.ToLead(Counts.data(), Other.data(), Bytes, [&] {
        for (std::size_t K = 0; K < Sum.size(); ++K) Sum[K] += Other[K];
    });
    Messages.Broadcast(Sum.data(), Bytes);
    return Sum;
}

std::uint32_t RankShares::Agreed(std::uint32_t Seed) {
    Messages.Broadcast(&Seed, sizeof Seed);
    return Seed;
}

}  // namespace parvelin
