/*
 * Decides whether the options of an analysis can stand together, and turns a refusal into an
 * exception. The rule check returns the first fault it meets, or nothing, and leaves the throwing
 * to its caller. The exception carries both a plain sentence and the whole refusal, so that a
 * front end can word its own message from the facts.
 */
#include "run/AnalysisChecks.h"

#include <string>

namespace parvelin {
namespace {

std::string Described(const Refusal& R) {
    switch (R.Kind) {
    case RefusalKind::Fault:
        return "the options of the analysis exclude each other";
    case RefusalKind::OddGroupWidth:
        return "a group of complex columns has an odd number of columns";
    case RefusalKind::TooFewColumns:
        return "the table has fewer columns than the analysis takes";
    case RefusalKind::TooFewRows:
        return "the sample has fewer rows than the measure takes";
    case RefusalKind::PermutationTestTooLarge:
        // The last kind leaves the switch so that the function ends in a return whatever value
        // comes in.
        break;
    }
    return "the permutation test's N×N matrices would not fit in memory";
}

}  // namespace

// A request can break several rules, and the order picks the one told: a t-test with 999
// permutations but no bias-corrected measure gives TestWithoutBiasCorrected, not
// TestWithPermutations.
std::optional<AnalysisFault> AnalysisFaultOf(const AnalysisAsked& Asked) {
    const AnalysisOptions& O = Asked.Options;
    const bool FromStatistic = O.Test != IndependenceTest::Permutation;
    if (O.Fit && !O.Similarity) return AnalysisFault::FitWithoutSimilarity;
    if (O.Fit && Asked.ScalesGiven) return AnalysisFault::FitWithScales;
    if (O.PermutationSeed && O.Permutations == 0) return AnalysisFault::SeedWithoutPermutations;
    if (O.Partial && !Asked.Given) return AnalysisFault::PartialWithoutZ;
    if (Asked.Given && !O.Partial) return AnalysisFault::ZWithoutPartial;
    if (Asked.Complex && (O.BiasCorrected || O.Partial)) return AnalysisFault::ComplexUCentred;
    if (FromStatistic && !O.BiasCorrected) return AnalysisFault::TestWithoutBiasCorrected;
    if (FromStatistic && O.Permutations > 0) return AnalysisFault::TestWithPermutations;
    // TestGiven separates a permutation test the user named from one merely left in the options:
    // with 0 permutations the first is a fault and the second passes.
    if (Asked.TestGiven && !FromStatistic && O.Permutations == 0) return AnalysisFault::PermutationsNeeded;
    return std::nullopt;
}

const char* NameOf(AnalysisFault Fault) {
    switch (Fault) {
    case AnalysisFault::FitWithoutSimilarity: return "fit without similarity";
    case AnalysisFault::FitWithScales: return "fit with scales";
    case AnalysisFault::SeedWithoutPermutations: return "seed without permutations";
    case AnalysisFault::PartialWithoutZ: return "partial without z";
    case AnalysisFault::ZWithoutPartial: return "z without partial";
    case AnalysisFault::ComplexUCentred: return "complex u-centred";
    case AnalysisFault::TestWithoutBiasCorrected: return "test without bias-corrected";
    case AnalysisFault::TestWithPermutations: return "test with permutations";
    case AnalysisFault::PermutationsNeeded: break;
    }
    return "permutations needed";
}

AnalysisRefused::AnalysisRefused(const Refusal& What) : std::invalid_argument(Described(What)), Told(What) {}

}  // namespace parvelin
