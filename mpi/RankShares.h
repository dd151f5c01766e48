// The permutations of a test dealt out to the ranks in contiguous index
// ranges, the counts added up in integers on rank 0 (exact in any order) and
// sent back, the seed taken from rank 0.
#pragma once

#include "mpi/RankMessages.h"
#include "permutation/PermutationRun.h"

namespace parvelin {

class RankShares : public PermutationShares {
public:
    explicit RankShares(RankMessages& Messages) : Messages(Messages) {}

    Range Take(std::int64_t Permutations) override;
    std::vector<std::int64_t> Total(const std::vector<std::int64_t>& Counts) override;
    std::uint32_t Agreed(std::uint32_t Seed) override;

private:
    RankMessages& Messages;
};

}  // namespace parvelin
