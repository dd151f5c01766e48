#include "mpi/RankPasses.h"

namespace parvelin {

// As bytes between ranks of one kind of machine: every bit of the sums
// arrives.
void RankPasses::Gather(const std::vector<Real>& Own, const std::function<void(const std::vector<Real>&)>& Add) {
    if (Messages.Rank() == 0) Add(Own);
    std::vector<Real> Other(Messages.Rank() == 0 ? Own.size() : 0);
    Messages.ToLead(Own.data(), Other.data(), Own.size() * sizeof(Real), [&] { Add(Other); });
}

void RankPasses::Share(std::vector<Real>& Values) { Messages.Broadcast(Values.data(), Values.size() * sizeof(Real)); }

}  // namespace parvelin
