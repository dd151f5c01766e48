// Multiple testing: each of m p-values given its adjusted value (q-value)
// as R's p.adjust computes it, in the same order of operations.
#pragma once

#include <optional>
#include <vector>

#include "core/uVecMat.h"

namespace parvelin {

enum class Adjustment {
    BH,          // Benjamini and Hochberg: the false discovery rate
    BY,          // Benjamini and Yekutieli: the false discovery rate under any dependence
    Holm,        // the family-wise error rate, step-down
    Bonferroni,  // the family-wise error rate, m times each
    None,
};

// "bh", "by", "holm", "bonferroni", "none": as the options name them.
const char* AdjustmentName(Adjustment Method);

// The adjusted values in the order of P. An absent p-value (a pair that gave
// none) stays absent and does not count towards m, as R's NA does.
std::vector<std::optional<Real>> AdjustPValues(const std::vector<std::optional<Real>>& P, Adjustment Method);

}  // namespace parvelin
