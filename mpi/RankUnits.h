// The units of a study dealt out to the ranks of MPI_COMM_WORLD in
// contiguous ranges, rank 0 taking the first, and their outcomes gathered on
// rank 0 in rank order, which is unit order.
#pragma once

#include "run/Study.h"

namespace parvelin {

class RankUnits : public StudyShares {
public:
    RankUnits(int Rank, int Ranks) : Rank(Rank), Ranks(Ranks) {}

    Range Take(long long Units) override;
    std::vector<Real> Gather(const std::vector<Real>& Own) override;

    // True between taking a share and handing on its outcomes: an error then
    // is this rank's own, which the others, waiting for the outcomes, never
    // see.
    bool Working() const { return InShare; }

private:
    int Rank;
    int Ranks;
    bool InShare = false;
};

}  // namespace parvelin
