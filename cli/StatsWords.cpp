/*
 * Turns the codes of an analysis job into sentences for the user: notes about the data, faults of
 * the options and refusals of a table. NoteText words three kinds of note itself and leaves the
 * variance guard to GuardText, while ThrowRefusal wraps its sentence in an exception and borrows
 * FaultText for a fault of the options. Sentences name the option to change where one would help.
 * A switch case that only breaks is worded by the return or throw after the switch, so control
 * never runs off the end of a function.
 */
#include "cli/StatsWords.h"

#include "core/Counted.h"
#include "run/NumberText.h"
#include "run/PermutationTests.h"
#include "cli/CommandLine.h"
#include "stats/BiasCorrected.h"
#include "stats/Centring.h"
#include "table/CellText.h"
#include "table/TableErrors.h"

namespace parvelin {
namespace {

// Carries no closing punctuation, because the hint for distances far below the scale goes on after
// it with ", or a smaller --sx".
const std::string Standardizes = "--standardize divides each coordinate by its standard deviation first";

// What is below the threshold, and why in the terms the user can change.
std::string GuardText(const AnalysisNote& Note, const StatsOptions& Options) {
    // Variable 0 stands for X and any other value for Y; the scale option on the next line follows
    // the same rule.
    const std::string Name = Note.Variable == 0 ? "X" : "Y";
    const std::string Scale = Note.Variable == 0 ? "--sx" : "--sy";
    // A relative threshold changes with the data, so its factor is spelled out beside the number;
    // an absolute one is printed alone.
    const std::string Relative =
        Note.RelativeThreshold ? " (" + RealToStr(EPS, ".") + " times the square of its mean distance)" : "";
    // The opening that the cases share. It ends in a colon and a blank, so each case adds only the
    // cause, in lower case and without a full stop.
    const std::string Said = std::string(QuantityName(Note.Measure)) + " is 0 because the " + NameOf(Note.Variance) +
                             " variance of " + Name + ", " + RealToStr(Note.Value, ".") + ", is below the threshold " +
                             RealToStr(Note.Threshold, ".") + Relative + ", although " + Name + " is not constant: ";
    // Read by the two cases about a scale the user chose, so that they do not advise --standardize
    // when it is already on.
    const bool Standardized = Options.Analysis.Standardize;
    switch (Note.Cause) {
    case NoteCause::OneLengthPerObservation:
        return Said + "its distances are nearly sums of one length per observation (as when all its observations "
                      "but one are equal), which the U-centring removes whatever the units";
    case NoteCause::UnitsApart:
        return Said + "its coordinates' units lie so far apart that the largest hide the rest; " + Standardizes;
    case NoteCause::NearlyAllEqual:
        return Said + "nearly all of its observations are equal";
    case NoteCause::SmallUnits:
        return Said + "its units are probably too small; " + Standardizes;
    case NoteCause::FewRows:
        return Said + "the similarity measure's centring leaves nothing to compare with fewer than 4 observations";
    case NoteCause::AlphaZero:
        return Said + "with --alpha 0 every pair of observations is nearly equally similar";
    // A fitted scale gets no advice to change it: the fit has already searched, so the text
    // reports the scale it ended at and what that suggests about the samples.
    case NoteCause::FarBelowFittedScale:
    case NoteCause::FarAboveFittedScale: {
        const bool Small = Note.Cause == NoteCause::FarBelowFittedScale;
        // Dropping the first two characters turns the option into the bare name: "--sx" with a
        // scale of 0.5 reads "the fitted scale sx = 0.5".
        return Said + "its distances are far " + (Small ? "below" : "above") + " the fitted scale " +
               Scale.substr(2) + " = " + RealToStr(Note.Scale, ".") +
               (Small ? ", so every similarity is nearly 1" : ", so nearly every similarity is 0") +
               "; the fit found no scale at which X and Y depend on each other, as for independent samples";
    }
    // Without --standardize the hint offers three ways out: standardizing, a smaller scale or
    // --fit. With it, the middle part is empty and the sentence goes straight on to "a smaller
    // --sx or --fit".
    case NoteCause::FarBelowScale:
        return Said + "its distances are far below the scale, so every similarity is nearly 1; " +
               (Standardized ? "" : "its units are probably too small; " + Standardizes + ", or ") + "a smaller " +
               Scale + " or --fit finds a scale that tells its observations apart";
    case NoteCause::FarAboveScale:
    case NoteCause::None:
        break;
    }
    // The mirror image of the case for distances far below the scale: here a larger scale helps,
    // because the distances are large against it.
    return Said + "its distances are far above the scale, so nearly every similarity is 0; a larger " + Scale +
           (Standardized ? "" : ", --standardize") + " or --fit finds a scale that tells its observations apart";
}

// The rows a table gave, counting those left out: "5 rows, 2 of them left out
// for a missing value".
std::string RowsOf(const Refusal& Refused) {
    // Refused.Rows holds only the rows that were kept, so the omitted ones are added back to give
    // the count the user sees in the file: 3 kept and 2 omitted read as 5 rows.
    const long long Read = Refused.Rows + Refused.RowsOmitted;
    if (Refused.RowsOmitted == 0) return Counted(Read, "row");
    return Counted(Read, "row") + ", " + std::to_string(Refused.RowsOmitted) + " of them left out for a missing value";
}

}  // namespace

// The options serve only to name the chosen test in one of the messages; the other texts are fixed
// for their fault.
std::string FaultText(AnalysisFault Fault, const AnalysisOptions& O) {
    switch (Fault) {
    case AnalysisFault::FitWithoutSimilarity:
        return "--fit fits the similarity measure; --measure distance excludes it";
    case AnalysisFault::FitWithScales:
        return "--fit finds the scales itself; it excludes --sx and --sy";
    case AnalysisFault::SeedWithoutPermutations:
        return "--seed seeds the permutation test; it needs --permutations";
    case AnalysisFault::PartialWithoutZ:
        return "--measure partial removes Z from X and Y; name Z's columns with --given COLS";
    case AnalysisFault::ZWithoutPartial:
        return "--given names Z of the partial measure; add partial to --measure";
    case AnalysisFault::ComplexUCentred:
        return "the bias-corrected and the partial measure take real coordinates; drop --complex";
    case AnalysisFault::TestWithoutBiasCorrected:
        // More than one test can lead here, so the name comes from the options instead of being
        // written into the text.
        return "--test " + std::string(NameOf(O.Test)) +
               " tests the bias-corrected distance correlation; add bias-corrected to --measure";
    case AnalysisFault::TestWithPermutations:
        return "--test t and chi-square need no permutations; drop --permutations, or use --test permutation";
    case AnalysisFault::PermutationsNeeded:
        break;
    }
    return "--test permutation needs the number of permutations: add --permutations K";
}

// Note.Value means something different for each kind: a line number, a count of rows, a
// correlation with Z or a variance. A new kind has to settle its meaning here as well as where the
// note is made.
std::string NoteText(const AnalysisNote& Note, const StatsOptions& Options) {
    switch (Note.Kind) {
    case NoteKind::HeaderGuessed:
        // The line number travels in a real field; the cast makes it print as a whole number,
        // without decimals.
        return "line " + std::to_string(static_cast<long>(Note.Value)) + " of " + VisibleName(Options.File) +
               " is read as a header of column names, since " + QuotedCell(Note.Name) +
               " is not a number; --header yes takes it without this note";
    case NoteKind::RowsOmitted:
        return Counted(static_cast<long>(Note.Value), "row") + " with a missing value left out, " +
               std::to_string(Note.Used) + " used";
    case NoteKind::ExplainedByZ: {
        // The partial measure's 0 by its definition, which no option changes.
        const std::string Name = Note.Variable == 0 ? "X" : "Y";
        // Names the correlation that made the denominator vanish. For X with R*xz = 1 the factor 1
        // − 1² is 0, and the product is then 0 whatever R*yz is.
        const std::string Pair = Note.Variable == 0 ? "xz" : "yz";
        return std::string(QuantityName(Quantity::PartialDistCorr)) + " is 0 by its definition: Z explains " + Name +
               " entirely (R*" + Pair + " = " + RealToStr(Note.Value, ".") +
               "), so the denominator (1 − R*xz²)(1 − R*yz²) vanishes";
    }
    case NoteKind::VarianceGuard:
        break;
    }
    return GuardText(Note, Options);
}

// Declared noreturn, so each case must throw or reach the throw at the end; a case that returned
// would be undefined behaviour.
void ThrowRefusal(const Refusal& Refused, const StatsOptions& Options) {
    const std::string File = VisibleName(Options.File);
    switch (Refused.Kind) {
    case RefusalKind::OddGroupWidth:
        // Group is used as an index into Options.Columns, so it must be that of a column group the
        // user named. A width of 3 under --complex is refused here, since it makes one pair and
        // leaves a column over.
        throw UsageError(Options.Columns[static_cast<std::size_t>(Refused.Group)].Option + ": " +
                         Counted(Refused.Width, "column") +
                         ", but --complex takes a real and an imaginary column per coordinate");
    case RefusalKind::TooFewColumns: {
        // Repeats the request as the user typed it. The words after --complex explain why the
        // number needed is larger than --p and --q alone suggest.
        std::string Asked = "--p " + std::to_string(Options.P) + " --q " + std::to_string(Options.Q);
        if (Options.Complex) Asked += " --complex (a real and an imaginary column per coordinate)";
        throw TableFormatError(File + ": " + Counted(Refused.Columns, "column") + ", but " + Asked + " needs " +
                               std::to_string(Refused.Needed));
    }
    // RowsOf mentions the omitted rows because a table can look long enough in the file and still
    // fall short once rows with missing values are gone.
    case RefusalKind::TooFewRows:
        throw UsageError(File + " has " + RowsOf(Refused) + "; --measure " + NameOf(Refused.Needing) +
                         " needs at least " + std::to_string(BiasCorrectedMinimumN) + ": give a table of more rows");
    // The matrices grow with the square of the rows: twice the rows take four times the memory,
    // which is why the test has a limit of its own.
    case RefusalKind::PermutationTestTooLarge:
        throw UsageError("--permutations: " + File + " has " + RowsOf(Refused) +
                         "; a permutation test keeps N×N matrices in memory and takes at most " +
                         std::to_string(MaxPermutationRows));
    case RefusalKind::Fault:
        break;
    }
    throw UsageError(FaultText(Refused.Fault, Options.Analysis));
}

}  // namespace parvelin
