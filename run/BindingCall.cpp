/*
 * Carries a binding's call into the analysis options and the record's results back out as flat
 * lists of readings. BindingFault checks the arguments as the caller gave them, while
 * BindingOptions builds the options to run with. Both go through MeasureOptions, so an unknown
 * measure name throws from either.
 */
#include "run/BindingCall.h"

#include <stdexcept>

#include "run/AnalysisNames.h"
#include "run/PermutationTests.h"

namespace parvelin {
namespace {

IndependenceTest TestOf(const std::string& Name) {
    const std::optional<IndependenceTest> Tested = TestNamed(Name);
    if (!Tested) throw std::invalid_argument("test: \"" + Name + "\" is not one of the tests");
    return *Tested;
}

}  // namespace

AnalysisOptions BindingOptions(const BindingCall& Call) {
    AnalysisOptions O = MeasureOptions(Call.Measure, Call.Fit, Call.Permutations);
    O.Alpha = Call.Alpha;
    O.SX = Call.SX;
    O.SY = Call.SY;
    O.Test = TestOf(Call.Test);
    // The seed stays unset without permutations, so its default of 0 is not taken for a requested
    // seed.
    if (Call.Permutations > 0) O.PermutationSeed = Call.Seed;
    return O;
}

std::optional<AnalysisFault> BindingFault(const BindingCall& Call, bool SeedGiven, bool Given, bool ScalesGiven) {
    AnalysisAsked Asked;
    Asked.Options = MeasureOptions(Call.Measure, Call.Fit, Call.Permutations);
    // An unknown test name does not throw here, unlike in BindingOptions: the default,
    // Permutation, stays in place for the check.
    if (const std::optional<IndependenceTest> Tested = TestNamed(Call.Test)) Asked.Options.Test = *Tested;
    // Depends on SeedGiven and not on the permutation count, so the check also sees a seed passed
    // with 0 permutations.
    if (SeedGiven) Asked.Options.PermutationSeed = Call.Seed;
    Asked.Given = Given;
    Asked.ScalesGiven = ScalesGiven;
    return AnalysisFaultOf(Asked);
}

std::vector<Reading> MeasuredReadings(const AnalysisRecord& Record) {
    std::vector<Reading> Measured;
    for (const Reading& R : Record.Results)
        if (R.What != Quantity::SX && R.What != Quantity::SY) Measured.push_back(R);
    return Measured;
}

std::vector<Reading> TestPValues(const AnalysisRecord& Record) {
    // A single test p-value takes precedence and is returned alone; the permutation p-values are
    // read only without one.
    if (Record.TestPValue) return {*Record.TestPValue};
    std::vector<Reading> PValues;
    if (Record.Permutations)
        for (const PValue& P : Record.Permutations->PValues) PValues.push_back({P.What, P.Value});
    return PValues;
}

const char* NameOf(RefusalKind Kind) {
    switch (Kind) {
    case RefusalKind::TooFewRows: return "too few rows";
    case RefusalKind::PermutationTestTooLarge: return "permutation test too large";
    case RefusalKind::OddGroupWidth: return "odd group width";
    case RefusalKind::TooFewColumns: return "too few columns";
    case RefusalKind::Fault: break;
    }
    return "fault";
}

const char* NameOf(NoteKind Kind) {
    switch (Kind) {
    case NoteKind::VarianceGuard: return "guard";
    case NoteKind::ExplainedByZ: return "explained";
    case NoteKind::HeaderGuessed: return "header";
    case NoteKind::RowsOmitted: break;
    }
    return "omitted";
}

}  // namespace parvelin
