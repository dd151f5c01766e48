/*
 * Computes the cross-distance sum of an order in about N log N steps. Observations are taken in
 * ascending x, so x_i − x_j needs no absolute value; a Fenwick tree over y's ranks splits the
 * earlier ones into those below and above, which gives the sign of y_i − y_j.
 */
#include "permutation/CompactCrossSum.h"

#include <cstddef>

namespace parvelin {

CompactCrossSum::CompactCrossSum(const large::SortedVariable& X, const large::SortedVariable& Y)
    : XObservations(X.Observations()), YRank(static_cast<std::size_t>(Y.N())) {
    for (const Real V : X.Ascending()) XAscending.push_back(static_cast<double>(V));
    for (const Real V : Y.Ascending()) YAscending.push_back(static_cast<double>(V));
    // Inverts y's sorted order, from observation at a rank to rank of an observation.
    for (int R = 0; R < Y.N(); ++R) YRank[Y.Observations()[R]] = static_cast<std::uint32_t>(R);
    const Real N = static_cast<Real>(X.N());
    const Real Unit = 0x1p-53L;
    ErrorBound = (N * N * 0x1p-47L + (160 * N * N * N + 500 * N * N) * Unit + 16 * N * N * 0x1p-70L) * (1 + 0x1p-40L);
}

double CompactCrossSum::Of(const RowOrder& Rows, std::vector<Node>& Tree) const {
    const std::size_t N = XAscending.size();
    Tree.assign(N + 1, Node{});
    double EarlierX = 0, EarlierY = 0, EarlierXY = 0, Total = 0;
    for (std::size_t P = 0; P < N; ++P) {
        // Observation I of X meets observation Rows[I + 1] − 1 of Y.
        const std::uint32_t Rank = YRank[static_cast<std::size_t>(Rows[static_cast<int>(XObservations[P]) + 1] - 1)];
        const double Xi = XAscending[P], Yi = YAscending[Rank], XiYi = Xi * Yi;
        Node Below;
        // Each step clears the lowest set bit: Rank 6 visits nodes 6 and 4, which together hold
        // ranks 0 to 5.
        for (std::size_t I = Rank; I > 0; I -= I & (~I + 1)) {
            Below.Count += Tree[I].Count;
            Below.X += Tree[I].X;
            Below.Y += Tree[I].Y;
            Below.XY += Tree[I].XY;
        }
        // Below minus above, as twice below less all earlier: with P = 5 and 2 below, 4 − 5 = −1.
        const double CountSign = 2 * Below.Count - static_cast<double>(P);
        const double SignedY = 2 * Below.Y - EarlierY, SignedX = 2 * Below.X - EarlierX,
                     SignedXY = 2 * Below.XY - EarlierXY;
        Total += ((XiYi * CountSign - Xi * SignedY) - Yi * SignedX) + SignedXY;
        for (std::size_t I = Rank + 1; I <= N; I += I & (~I + 1)) {
            Tree[I].Count += 1;
            Tree[I].X += Xi;
            Tree[I].Y += Yi;
            Tree[I].XY += XiYi;
        }
        EarlierX += Xi;
        EarlierY += Yi;
        EarlierXY += XiYi;
    }
    // The pass meets each pair once; the full sum counts it in both orders.
    return 2 * Total;
}

}  // namespace parvelin
