#include "plot/DrawnPoints.h"

#include <algorithm>
#include <numeric>
#include <random>

namespace parvelin {

std::vector<int> DrawnPoints(int N) {
    std::vector<int> All(static_cast<std::size_t>(std::max(N, 0)));
    std::iota(All.begin(), All.end(), 0);
    if (N <= MostPointsDrawn) return All;
    // A fixed seed: the same table gives the same picture every time.
    std::mt19937_64 Draws(20261216);
    for (int I = 0; I < MostPointsDrawn; ++I) {
        std::uniform_int_distribution<int> Pick(I, N - 1);
        std::swap(All[I], All[Pick(Draws)]);
    }
    All.resize(MostPointsDrawn);
    // In the sample's order, so that later points lie on earlier ones as
    // they do in a full plot.
    std::sort(All.begin(), All.end());
    return All;
}

}  // namespace parvelin
