/*
 * Looks up a measure or an adjustment by exact, case-sensitive comparison with the header's
 * tables; an unknown name gives nullopt, not an error.
 */
#include "dependence/DependenceNames.h"

namespace parvelin {

std::optional<DependenceMeasure> DependenceMeasureNamed(const std::string& Name) {
    for (const DependenceMeasureKey& K : DependenceMeasureKeys)
        if (Name == K.Name) return K.Which;
    return std::nullopt;
}

std::optional<Adjustment> AdjustmentNamed(const std::string& Name) {
    for (const Adjustment A : Adjustments)
        if (Name == AdjustmentName(A)) return A;
    return std::nullopt;
}

}  // namespace parvelin
