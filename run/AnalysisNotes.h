// What an analysis tells beside its values, as items for every front end to
// word in its own terms: why a measure is 0 although its sides are not
// constant (the variance guard, or the partial measure's definition), a
// header line taken by its look, rows left out for a missing value. The
// cause is judged here once, from the record and the options; the words,
// and the remedy they name (an option, a control, an argument), are the
// front end's.
#pragma once

#include <string>
#include <vector>

#include "run/Analysis.h"
#include "run/AnalysisOptions.h"

namespace parvelin {

enum class NoteKind {
    HeaderGuessed,  // a table's first line read as a header by its look
    RowsOmitted,    // rows of a table left out for a missing value
    VarianceGuard,  // a measure 0 because a side's variance fell below the threshold
    ExplainedByZ,   // the partial measure 0 by its definition
};

// Why a side's variance fell below the threshold.
enum class NoteCause {
    None,
    SmallUnits,               // distances: its units are probably too small
    NearlyAllEqual,           // distances, standardized: nearly all its observations are equal
    OneLengthPerObservation,  // U-centred: distances nearly sums of one length per observation
    UnitsApart,               // U-centred: its coordinates' units lie far apart
    FewRows,                  // similarity: fewer than 4 observations
    AlphaZero,                // similarity at exponent 0
    FarBelowScale,            // similarity: every similarity nearly 1
    FarAboveScale,            // similarity: nearly every similarity 0
    FarBelowFittedScale,      // the same at fitted scales: the fit found no dependence
    FarAboveFittedScale,
};

enum class GuardedVarianceKind { Distance, BiasCorrected, Similarity };

struct AnalysisNote {
    NoteKind Kind = NoteKind::VarianceGuard;
    int Variable = 0;  // the side: 0 X, 1 Y
    // VarianceGuard: the side's variance; ExplainedByZ: its R* with Z;
    // HeaderGuessed: the line; RowsOmitted: the rows left out.
    Real Value = 0;
    NoteCause Cause = NoteCause::None;
    Quantity Measure = Quantity::DistCorr;  // the measure that is 0
    GuardedVarianceKind Variance = GuardedVarianceKind::Distance;
    Real Threshold = 0;              // the bound the variance fell below
    bool RelativeThreshold = false;  // EPS times the square of the side's mean distance
    Real Scale = 0;                  // the side's scale, given or fitted, of the similarity measure
    bool Standardized = false;       // the sample was standardized first
    long Used = 0;                   // RowsOmitted: the rows used
    std::string Name;                // HeaderGuessed: its first cell that is no number
};

// The names of the causes ("small units", "far below the scale", ...), by
// which a front end that words them elsewhere (the Python layer) knows them,
// and of the variances ("distance", "bias-corrected distance",
// "similarity"), as every front end says them.
const char* NameOf(NoteCause Cause);
const char* NameOf(GuardedVarianceKind Kind);

// The notes of the record's zeros, in its order: the guarded variances, then
// the sides Z explains.
std::vector<AnalysisNote> NotesOf(const AnalysisRecord& Record, const AnalysisOptions& Options);

}  // namespace parvelin
