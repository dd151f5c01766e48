// The permutations of a test dealt out to the ranks of MPI_COMM_WORLD in
// contiguous index ranges, the counts added up in integers (exact in any
// order), the seed taken from rank 0.
#pragma once

#include "mpi/JobStop.h"
#include "permutation/PermutationRun.h"

namespace parvelin {

class RankShares : public PermutationShares {
public:
    RankShares(int Rank, int Ranks, const JobStop& Stop) : Rank(Rank), Ranks(Ranks), Stop(Stop) {}

    Range Take(std::int64_t Permutations) override;
    std::vector<std::int64_t> Total(const std::vector<std::int64_t>& Counts) override;
    std::uint32_t Agreed(std::uint32_t Seed) override;

private:
    int Rank;
    int Ranks;
    const JobStop& Stop;
};

}  // namespace parvelin
