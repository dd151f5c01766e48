// The names by which the tool's options and the bindings' arguments ask for
// a dependence matrix's measures and its adjustment: one table for all.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "dependence/DependenceMatrix.h"
#include "dependence/PValueAdjustment.h"

namespace parvelin {

struct DependenceMeasureKey {
    DependenceMeasure Which;
    const char* Name;
};

// In the order the help lists them.
constexpr std::array<DependenceMeasureKey, 5> DependenceMeasureKeys = {
    {{DependenceMeasure::Distance, "distance"},
     {DependenceMeasure::BiasCorrected, "bias-corrected"},
     {DependenceMeasure::Similarity, "similarity"},
     {DependenceMeasure::Pearson, "pearson"},
     {DependenceMeasure::Spearman, "spearman"}}};

std::optional<DependenceMeasure> DependenceMeasureNamed(const std::string& Name);

// In the order the help lists them.
constexpr std::array<Adjustment, 5> Adjustments = {
    {Adjustment::BH, Adjustment::BY, Adjustment::Holm, Adjustment::Bonferroni, Adjustment::None}};

// By AdjustmentName.
std::optional<Adjustment> AdjustmentNamed(const std::string& Name);

}  // namespace parvelin
