// The names of the measures and the tests of an analysis: the one table
// that the tool's options, its JSON and the Python module's arguments all
// read.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "run/AnalysisOptions.h"

namespace parvelin {

enum class Measure { Distance, BiasCorrected, Partial, Similarity };

struct MeasureName {
    Measure Which;
    const char* Name;
};

// In the order the outputs list them.
constexpr std::array<MeasureName, 4> MeasureNames = {{{Measure::Distance, "distance"},
                                                      {Measure::BiasCorrected, "bias-corrected"},
                                                      {Measure::Partial, "partial"},
                                                      {Measure::Similarity, "similarity"}}};

struct TestName {
    IndependenceTest Which;
    const char* Name;
};

constexpr std::array<TestName, 3> TestNames = {{{IndependenceTest::Permutation, "permutation"},
                                                {IndependenceTest::T, "t"},
                                                {IndependenceTest::ChiSquare, "chi-square"}}};

std::optional<Measure> MeasureNamed(const std::string& Name);
std::optional<IndependenceTest> TestNamed(const std::string& Name);
const char* NameOf(Measure Which);
const char* NameOf(IndependenceTest Which);

// The flag of Options that asks for the measure.
bool& Asks(AnalysisOptions& Options, Measure Which);

// The options of the bindings' calls: one measure, by its name, tested with
// the given permutations (0: no permutation test) and refitted on each with
// Fit. The bindings check the name first; an unknown one is refused with
// std::invalid_argument naming the argument "measure".
AnalysisOptions MeasureOptions(const std::string& Name, bool Fit, std::int64_t Permutations);

}  // namespace parvelin
