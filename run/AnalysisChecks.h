// What every front end refuses of an analysis before anything is computed:
// the faults among the options (a fit of a measure other than the
// similarity, a t-test without R*, ...) and what the sample allows (rows
// enough for R*, a permutation test whose N×N matrices fit). The rules live
// here once; each front end words a fault or a refusal in its own terms
// (the tool its options, the window its controls, Python its arguments).
#pragma once

#include <optional>
#include <stdexcept>

#include "run/AnalysisNames.h"
#include "run/AnalysisOptions.h"

namespace parvelin {

// What a front end asks of an analysis beyond its options: the kind of
// sample, and which options the user gave rather than left at their
// defaults.
struct AnalysisAsked {
    AnalysisOptions Options;
    bool Complex = false;
    bool Given = false;        // Z given, the partial measure's
    bool ScalesGiven = false;  // a scale of the similarity measure given
    bool TestGiven = false;    // a test named, the permutation test too
};

// In the order they are told: the first that applies is the one refused.
enum class AnalysisFault {
    FitWithoutSimilarity,     // a fit, but not of the similarity measure
    FitWithScales,            // a fit finds the scales a user also gave
    SeedWithoutPermutations,  // a seed for a permutation test that draws none
    PartialWithoutZ,
    ZWithoutPartial,
    ComplexUCentred,           // R* or the partial measure of a complex sample
    TestWithoutBiasCorrected,  // the t or chi-square test tests R* alone
    TestWithPermutations,      // ... and draws no permutations
    PermutationsNeeded,        // the permutation test named without permutations
};

std::optional<AnalysisFault> AnalysisFaultOf(const AnalysisAsked& Asked);

// The fault's name ("fit without similarity", ...), by which a front end
// that words it elsewhere (the Python layer) knows it.
const char* NameOf(AnalysisFault Fault);

// The sample's facts a refusal is told with.
enum class RefusalKind {
    Fault,                    // of the options
    OddGroupWidth,            // a group of a complex table with an odd number of columns
    TooFewColumns,            // a table with fewer columns than X, Y and Z take
    TooFewRows,               // fewer rows than R* and the partial measure take
    PermutationTestTooLarge,  // N×N matrices of more than MaxPermutationRows rows
};

struct Refusal {
    RefusalKind Kind = RefusalKind::Fault;
    AnalysisFault Fault = AnalysisFault::FitWithoutSimilarity;  // of RefusalKind::Fault
    int Rows = 0;                // the sample's
    int P = 0;                   // its coordinates of X and of Y
    int Q = 0;
    long RowsOmitted = 0;        // of a table, for a missing value
    int Group = 0;               // of OddGroupWidth: 0 X, 1 Y, 2 Z
    int Width = 0;               // its columns
    int Columns = 0;             // of TooFewColumns: the file's columns
    int Needed = 0;              // and those the layout takes
    Measure Needing = Measure::BiasCorrected;  // of TooFewRows
};

// A refusal, for the front end to word; what() is a plain description.
class AnalysisRefused : public std::invalid_argument {
public:
    explicit AnalysisRefused(const Refusal& What);
    const Refusal& What() const { return Told; }

private:
    Refusal Told;
};

}  // namespace parvelin
