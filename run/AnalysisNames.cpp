/*
 * Translates between the measures or tests and their text names by scanning the header's constant
 * tables, and builds the options for a single named measure. Searches by name match exactly, case
 * included, and give an empty optional for an unknown name. Searches by value give "" when no
 * entry matches.
 */
#include "run/AnalysisNames.h"

#include <stdexcept>

namespace parvelin {

std::optional<Measure> MeasureNamed(const std::string& Name) {
    for (const MeasureName& M : MeasureNames)
        if (Name == M.Name) return M.Which;
    return std::nullopt;
}

std::optional<IndependenceTest> TestNamed(const std::string& Name) {
    for (const TestName& T : TestNames)
        if (Name == T.Name) return T.Which;
    return std::nullopt;
}

const char* NameOf(Measure Which) {
    for (const MeasureName& M : MeasureNames)
        if (M.Which == Which) return M.Name;
    return "";
}

const char* NameOf(IndependenceTest Which) {
    for (const TestName& T : TestNames)
        if (T.Which == Which) return T.Name;
    return "";
}

bool& Asks(AnalysisOptions& Options, Measure Which) {
    switch (Which) {
    case Measure::BiasCorrected:
        return Options.BiasCorrected;
    case Measure::Partial:
        return Options.Partial;
    case Measure::Similarity:
        return Options.Similarity;
    case Measure::Distance:
        break;
    }
    return Options.Distance;
}

AnalysisOptions MeasureOptions(const std::string& Name, bool Fit, std::int64_t Permutations) {
    const std::optional<Measure> Asked = MeasureNamed(Name);
    if (!Asked) throw std::invalid_argument("measure: \"" + Name + "\" is not one of the measures");
    AnalysisOptions O;
    // Writes all four flags, since Distance and Similarity start out true: "partial" has to turn
    // both off as well as set Partial.
    for (const MeasureName& M : MeasureNames) Asks(O, M.Which) = M.Which == *Asked;
    O.Fit = Fit;
    O.Permutations = Permutations;
    return O;
}

}  // namespace parvelin
