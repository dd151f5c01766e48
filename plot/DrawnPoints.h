// Which observations a plot draws. Drawn one by one, a few tens of thousands
// of points already cover a plot many times over and take seconds; beyond
// that a plot draws a random subset of that size, the same for the same
// number of points, and its caption says so.
#pragma once

#include <vector>

namespace parvelin {

constexpr int MostPointsDrawn = 20000;

// The indices (0-based, ascending) of the observations drawn of N.
std::vector<int> DrawnPoints(int N);

}  // namespace parvelin
