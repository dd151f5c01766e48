// The order of a heatmap's columns: hierarchical clustering with average
// linkage, the leaves in the dendrogram's order, as R's hclust(method =
// "average") merges and orders them (its nearest-neighbour scan, ties to
// the first, and hcass2's order), so that a heatmap here and in R agree.
#pragma once

#include <vector>

#include "core/uVecMat.h"

namespace parvelin {

// Dissimilarity is the N×N matrix, row by row (only the entries above the
// diagonal are read); the result lists the N items from 0 in the order of
// the dendrogram's leaves.
std::vector<int> ClusterOrder(const std::vector<Real>& Dissimilarity, int N);

}  // namespace parvelin
