#include "mpi/RankUnits.h"

#include <mpi.h>

#include <numeric>

namespace parvelin {

StudyShares::Range RankUnits::Take(long long Units) {
    const auto Bound = [&](int R) { return Units * R / Ranks; };
    return {Bound(Rank), Bound(Rank + 1)};
}

// The numbers travel as MPI_LONG_DOUBLE between ranks of one kind of
// machine, so every bit of a Real arrives as it left.
std::vector<Real> RankUnits::Gather(const std::vector<Real>& Own) {
    const int Count = static_cast<int>(Own.size());
    std::vector<int> Counts(Rank == 0 ? Ranks : 0);
    MPI_Request Request;
    MPI_Igather(&Count, 1, MPI_INT, Counts.data(), 1, MPI_INT, 0, MPI_COMM_WORLD, &Request);
    Stop.Wait(Request);
    std::vector<int> Offsets(Counts.size(), 0);
    if (!Counts.empty()) std::partial_sum(Counts.begin(), Counts.end() - 1, Offsets.begin() + 1);
    std::vector<Real> All(Rank == 0 ? static_cast<std::size_t>(Offsets.back() + Counts.back()) : 0);
    MPI_Igatherv(Own.data(), Count, MPI_LONG_DOUBLE, All.data(), Counts.data(), Offsets.data(), MPI_LONG_DOUBLE, 0,
                 MPI_COMM_WORLD, &Request);
    Stop.Wait(Request);
    return All;
}

}  // namespace parvelin
