#include "dependence/ClusterOrder.h"

#include <limits>
#include <utility>

namespace parvelin {
namespace {

struct Merge {
    int A;  // from hcass2: −1 − item for a leaf, else the merge's step from 0
    int B;
};

// Leaves as −1 − item, merges by their step: the leaf first, or the earlier
// merge first, as R's merge matrix lists them.
Merge Listed(int A, int B) {
    if (A >= 0 && B < 0) std::swap(A, B);
    if (A >= 0 && B >= 0 && B < A) std::swap(A, B);
    return {A, B};
}

}  // namespace

std::vector<int> ClusterOrder(const std::vector<Real>& Dissimilarity, int N) {
    if (N == 1) return {0};
    if (N < 1) return {};
    std::vector<Real> D(Dissimilarity);
    const auto At = [&](int I, int J) -> Real& { return D[static_cast<std::size_t>(I) * N + J]; };
    const Real Infinite = std::numeric_limits<Real>::infinity();
    std::vector<int> Nearest(N, 0), Members(N, 1);
    std::vector<Real> NearestDistance(N, Infinite);
    std::vector<bool> Open(N, true);
    const auto FindNearest = [&](int I) {
        Real Least = Infinite;
        int Found = I + 1;
        for (int J = I + 1; J < N; ++J)
            if (Open[J] && At(I, J) < Least) {
                Least = At(I, J);
                Found = J;
            }
        Nearest[I] = Found;
        NearestDistance[I] = Least;
    };
    for (int I = 0; I < N - 1; ++I) FindNearest(I);
    // The cluster an item's row stands for: the step that last merged into it.
    std::vector<int> Label(N);
    for (int I = 0; I < N; ++I) Label[I] = -1 - I;
    std::vector<Merge> Merges;
    for (int Step = 0; Step < N - 1; ++Step) {
        Real Least = Infinite;
        int First = -1, Second = -1;
        for (int I = 0; I < N - 1; ++I)
            if (Open[I] && (First < 0 || NearestDistance[I] < Least)) {
                Least = NearestDistance[I];
                First = I;
                Second = Nearest[I];
            }
        const int I2 = std::min(First, Second), J2 = std::max(First, Second);
        Merges.push_back(Listed(Label[I2], Label[J2]));
        Label[I2] = Step;
        Open[J2] = false;
        for (int K = 0; K < N; ++K) {
            if (!Open[K] || K == I2) continue;
            Real& ToI = K < I2 ? At(K, I2) : At(I2, K);
            const Real ToJ = K < J2 ? At(K, J2) : At(J2, K);
            ToI = (Members[I2] * ToI + Members[J2] * ToJ) / (Members[I2] + Members[J2]);
        }
        Members[I2] += Members[J2];
        if (I2 < N - 1) FindNearest(I2);
        for (int I = 0; I < N - 1; ++I)
            if (Open[I] && I != I2 && (Nearest[I] == I2 || Nearest[I] == J2)) FindNearest(I);
    }
    // The leaves of the last merge, each merge expanded in place.
    std::vector<int> Order;
    std::vector<int> Pending{static_cast<int>(Merges.size()) - 1};
    while (!Pending.empty()) {
        const int Node = Pending.back();
        Pending.pop_back();
        if (Node < 0) {
            Order.push_back(-1 - Node);
            continue;
        }
        Pending.push_back(Merges[Node].B);
        Pending.push_back(Merges[Node].A);
    }
    return Order;
}

}  // namespace parvelin
