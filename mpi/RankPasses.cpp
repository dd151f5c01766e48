#include "mpi/RankPasses.h"

namespace parvelin {

// As bytes between ranks of one kind of machine: every bit of the sums
// arrives.
void RankPasses::Gather(const std::vector<Real>& Own, const std::function<void(const std::vector<Real>&)>& Add) {
    const std::size_t Bytes = Own.size() * sizeof(Real);
    if (Messages.Rank() != 0) {
        Messages.Send(Own.data(), Bytes, 0);
        return;
    }
    Add(Own);
    std::vector<Real> Other(Own.size());
    for (int R = 1; R < Messages.Ranks(); ++R) {
        Messages.Receive(Other.data(), Bytes, R);
        Add(Other);
    }
}

void RankPasses::Share(std::vector<Real>& Values) { Messages.Broadcast(Values.data(), Values.size() * sizeof(Real)); }

}  // namespace parvelin
