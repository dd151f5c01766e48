#include "mpi/RankShares.h"

#include <mpi.h>

namespace parvelin {

PermutationShares::Range RankShares::Take(std::int64_t Permutations) {
    const auto Bound = [&](int R) { return Permutations * R / Ranks; };
    return {Bound(Rank) + 1, Bound(Rank + 1)};
}

std::vector<std::int64_t> RankShares::Total(const std::vector<std::int64_t>& Counts) {
    std::vector<std::int64_t> Sum(Counts.size(), 0);
    MPI_Request Request;
    MPI_Iallreduce(Counts.data(), Sum.data(), static_cast<int>(Counts.size()), MPI_INT64_T, MPI_SUM,
                   MPI_COMM_WORLD, &Request);
    Stop.Wait(Request);
    return Sum;
}

std::uint32_t RankShares::Agreed(std::uint32_t Seed) {
    MPI_Request Request;
    MPI_Ibcast(&Seed, 1, MPI_UINT32_T, 0, MPI_COMM_WORLD, &Request);
    Stop.Wait(Request);
    return Seed;
}

}  // namespace parvelin
