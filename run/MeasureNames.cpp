/*
 * Turns the words for a test and a measure into the values an analysis reads, matching them
 * exactly, so "T" or an empty string is refused with std::invalid_argument.
 */
#include "run/MeasureNames.h"

#include <stdexcept>

namespace parvelin {

IndependenceTest TestNamed(const std::string& Test) {
    if (Test == "permutation") return IndependenceTest::Permutation;
    if (Test == "t") return IndependenceTest::T;
    if (Test == "chi-square") return IndependenceTest::ChiSquare;
    throw std::invalid_argument("test: \"" + Test + "\" is none of permutation, t and chi-square");
}

AnalysisOptions MeasureOptions(const std::string& Measure, bool Fit, std::int64_t Permutations) {
    if (Measure != "distance" && Measure != "similarity" && Measure != "bias-corrected" && Measure != "partial")
        throw std::invalid_argument("measure: \"" + Measure +
                                    "\" is none of distance, bias-corrected, partial and similarity");
    // The check above leaves one of four names, so exactly one of the four measure flags comes out
    // true; options not set here keep their defaults.
    AnalysisOptions O;
    O.Distance = Measure == "distance";
    O.Similarity = Measure == "similarity";
    O.BiasCorrected = Measure == "bias-corrected";
    O.Partial = Measure == "partial";
    O.Fit = Fit;
    O.Permutations = Permutations;
    return O;
}

}  // namespace parvelin
