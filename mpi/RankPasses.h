// The passes of the streamed statistics shared among the ranks, rank r
// taking part r: rank 0 receives the ranks' sums one rank at a time in rank
// order and sends its totals to every rank, so that all ranks go on alike (a
// fit's steps depend on them) and a rank's memory does not grow with the
// number of ranks.
#pragma once

#include "large/PassShares.h"
#include "mpi/RankMessages.h"

namespace parvelin {

class RankPasses : public large::PassShares {
public:
    explicit RankPasses(RankMessages& Messages) : Messages(Messages) {}

    int Part() const override { return Messages.Rank(); }
    int Parts() const override { return Messages.Ranks(); }
    void Gather(const std::vector<Real>& Own, const std::function<void(const std::vector<Real>&)>& Add) override;
    void Share(std::vector<Real>& Values) override;

private:
    RankMessages& Messages;
};

}  // namespace parvelin
