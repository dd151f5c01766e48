#include "mpi/RankPasses.h"

#include <mpi.h>

namespace parvelin {

// As MPI_LONG_DOUBLE between ranks of one kind of machine: every bit of the
// sums arrives.
std::vector<Real> RankPasses::Joined(const std::vector<Real>& Own) {
    std::vector<Real> All(Own.size() * static_cast<std::size_t>(Ranks));
    MPI_Request Request;
    MPI_Iallgather(Own.data(), static_cast<int>(Own.size()), MPI_LONG_DOUBLE, All.data(), static_cast<int>(Own.size()),
                   MPI_LONG_DOUBLE, MPI_COMM_WORLD, &Request);
    Stop.Wait(Request);
    return All;
}

}  // namespace parvelin
