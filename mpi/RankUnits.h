// The units of a study dealt out to the ranks of MPI_COMM_WORLD in
// contiguous ranges, rank 0 taking the first, and their outcomes gathered on
// rank 0 in rank order, which is unit order.
#pragma once

#include "mpi/JobStop.h"
#include "run/Study.h"

namespace parvelin {

class RankUnits : public StudyShares {
public:
    RankUnits(int Rank, int Ranks, const JobStop& Stop) : Rank(Rank), Ranks(Ranks), Stop(Stop) {}

    Range Take(long long Units) override;
    std::vector<Real> Gather(const std::vector<Real>& Own) override;

private:
    int Rank;
    int Ranks;
    const JobStop& Stop;
};

}  // namespace parvelin
