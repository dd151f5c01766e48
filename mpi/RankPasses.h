// The passes of the streamed statistics shared among the ranks of
// MPI_COMM_WORLD, rank r taking part r, and every rank's sums sent to every
// rank, so that all ranks go on alike (a fit's steps depend on them).
#pragma once

#include "large/PassShares.h"
#include "mpi/JobStop.h"

namespace parvelin {

class RankPasses : public large::PassShares {
public:
    RankPasses(int Rank, int Ranks, const JobStop& Stop) : Rank(Rank), Ranks(Ranks), Stop(Stop) {}

    int Part() const override { return Rank; }
    int Parts() const override { return Ranks; }
    std::vector<Real> Joined(const std::vector<Real>& Own) override;

private:
    int Rank;
    int Ranks;
    const JobStop& Stop;
};

}  // namespace parvelin
