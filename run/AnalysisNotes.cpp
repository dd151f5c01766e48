/*
 * Turns the zeros an analysis recorded into notes a front end can word. NotesOf walks the guarded
 * variances and then the sides explained by Z, keeping the record's order within each group. For a
 * guarded variance it also settles the kind and the scale in force, from which CauseOf picks one
 * cause by testing the conditions in a fixed order.
 */
#include "run/AnalysisNotes.h"

#include <cmath>


namespace parvelin {
namespace {

// The cause of a guarded variance in the terms a user can change: few rows,
// the exponent, the units against the scale.
NoteCause CauseOf(const GuardedVariance& G, const AnalysisOptions& Options, int Rows, Real Scale) {
    if (G.StandardizedVariance) {
        const Real Standardized = *G.StandardizedVariance;
        // The test against 0 is needed beside the threshold: with both at 0, the strict comparison
        // alone would be false and the cause would come out as UnitsApart.
        return Standardized <= 0 || Standardized < *G.StandardizedThreshold ? NoteCause::OneLengthPerObservation
                                                                              : NoteCause::UnitsApart;
    }
    if (!G.Similarity) return Options.Standardize ? NoteCause::NearlyAllEqual : NoteCause::SmallUnits;
    // Row count and exponent are judged before the scale, so 3 rows at exponent 0 give FewRows. At
    // exponent 0 the spread drops out of the comparison below, which could then say nothing about
    // the units.
    if (Rows < 4) return NoteCause::FewRows;
    if (Options.Alpha == 0) return NoteCause::AlphaZero;
    // Compares Spread to the power Alpha with Scale through logarithms, so the power itself cannot
    // overflow or underflow. With Alpha 2, Spread 0.1 and Scale 1, about -4.6 < 0 makes it small.
    // The check of Scale keeps log from a zero or negative argument.
    const bool Small = Scale > 0 && Options.Alpha * std::log(G.Spread) < std::log(Scale);
    if (G.FittedScale) return Small ? NoteCause::FarBelowFittedScale : NoteCause::FarAboveFittedScale;
    return Small ? NoteCause::FarBelowScale : NoteCause::FarAboveScale;
}

}  // namespace

const char* NameOf(NoteCause Cause) {
    switch (Cause) {
    case NoteCause::SmallUnits: return "small units";
    case NoteCause::NearlyAllEqual: return "nearly all equal";
    case NoteCause::OneLengthPerObservation: return "one length per observation";
    case NoteCause::UnitsApart: return "units apart";
    case NoteCause::FewRows: return "few rows";
    case NoteCause::AlphaZero: return "alpha 0";
    case NoteCause::FarBelowScale: return "far below the scale";
    case NoteCause::FarAboveScale: return "far above the scale";
    case NoteCause::FarBelowFittedScale: return "far below the fitted scale";
    case NoteCause::FarAboveFittedScale: return "far above the fitted scale";
    case NoteCause::None: break;
    }
    return "";
}

const char* NameOf(GuardedVarianceKind Kind) {
    switch (Kind) {
    case GuardedVarianceKind::Similarity: return "similarity";
    case GuardedVarianceKind::BiasCorrected: return "bias-corrected distance";
    case GuardedVarianceKind::Distance: break;
    }
    return "distance";
}

std::vector<AnalysisNote> NotesOf(const AnalysisRecord& Record, const AnalysisOptions& Options) {
    std::vector<AnalysisNote> Notes;
    for (const GuardedVariance& G : Record.Guarded) {
        AnalysisNote N;
        N.Kind = NoteKind::VarianceGuard;
        N.Variable = G.Side;
        N.Value = G.Variance;
        N.Measure = G.What;
        N.Variance = G.Similarity             ? GuardedVarianceKind::Similarity
                     : G.StandardizedVariance ? GuardedVarianceKind::BiasCorrected
                                              : GuardedVarianceKind::Distance;
        N.Threshold = G.Threshold;
        N.RelativeThreshold = G.StandardizedVariance.has_value();
        N.Scale = G.FittedScale ? *G.FittedScale : G.Side == 0 ? Options.SX : Options.SY;
        N.Standardized = Options.Standardize;
        // Must follow the assignment of N.Scale, which CauseOf compares with the spread.
        N.Cause = CauseOf(G, Options, Record.Sample.N(), N.Scale);
        Notes.push_back(N);
    }
    for (const ExplainedByZ& E : Record.Explained) {
        AnalysisNote N;
        N.Kind = NoteKind::ExplainedByZ;
        N.Variable = E.Side;
        N.Value = E.Correlation;
        N.Measure = Quantity::PartialDistCorr;
        Notes.push_back(N);
    }
    return Notes;
}

}  // namespace parvelin
