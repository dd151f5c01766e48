// The units of a study dealt out to the ranks in contiguous ranges, rank 0
// taking the first, and their outcomes gathered on rank 0 in rank order,
// which is unit order.
#pragma once

#include "mpi/RankMessages.h"
#include "run/Study.h"

namespace parvelin {

class RankUnits : public StudyShares {
public:
    explicit RankUnits(RankMessages& Messages) : Messages(Messages) {}

    Range Take(long long Units) override;
    std::vector<Real> Gather(const std::vector<Real>& Own) override;

private:
    RankMessages& Messages;
};

}  // namespace parvelin
