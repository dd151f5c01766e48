#include "mpi/RankUnits.h"

#include <cstdint>

namespace parvelin {

StudyShares::Range RankUnits::Take(long long Units) {
    const auto Bound = [&](int R) { return Units * R / Messages.Ranks(); };
    return {Bound(Messages.Rank()), Bound(Messages.Rank() + 1)};
}

// As bytes between ranks of one kind of machine, so every bit of a Real
// arrives as it left; each rank's count first, as shares differ.
std::vector<Real> RankUnits::Gather(const std::vector<Real>& Own) {
    if (Messages.Rank() != 0) {
        const std::uint64_t Count = Own.size();
        Messages.Send(&Count, sizeof Count, 0);
        Messages.Send(Own.data(), Own.size() * sizeof(Real), 0);
        return {};
    }
    std::vector<Real> All = Own;
    for (int R = 1; R < Messages.Ranks(); ++R) {
        std::uint64_t Count = 0;
        Messages.Receive(&Count, sizeof Count, R);
        const std::size_t At = All.size();
        All.resize(At + Count);
        Messages.Receive(All.data() + At, Count * sizeof(Real), R);
    }
    return All;
}

}  // namespace parvelin
