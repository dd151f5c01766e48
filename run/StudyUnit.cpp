/*
 * Computes one unit of a study from a seed derived from the study's seed, the level and the
 * repetition. That seed fixes the engine's generator for the sample and also goes into the
 * analysis options for the permutations. The values and p-values are then picked out of the
 * analysis record in the request's order.
 */
#include "run/StudyUnit.h"

#include "run/Analysis.h"
#include "run/JobControl.h"
#include "run/NumberText.h"
#include "run/Run.h"
#include "run/UnitSeed.h"

namespace parvelin {
namespace {

// A complex map's factor: the run's initial Re and Im.
Real InitialInput(Quantity Input) { return StrToReal(RunInputs().Text(Input), ".", ""); }

// The value and the p-value of a measure; a complex sample's by its total
// coherence, the first statistic of its test.
void AddMeasure(const AnalysisRecord& Record, Quantity What, UnitOutcome& Out) {
    // Values and PValues are filled separately, so they stay aligned only if the record holds one
    // reading and one p-value of What.
    for (const Reading& R : Record.Results)
        if (R.What == What) Out.Values.push_back(R.Value);
    for (const PValue& P : Record.Permutations->PValues)
        if (P.What == What) Out.PValues.push_back(P.Value);
}

}  // namespace

AnalysisOptions UnitAnalysis(const StudyRequest& Request, std::uint64_t Seed) {
    AnalysisOptions Options;
    Options.Distance = false;
    Options.Similarity = false;
    // The conditional yields the option itself, so the assignment switches on the measure named; a
    // repeated measure changes nothing.
    for (StudyMeasure M : Request.Measures) (M == StudyMeasure::Distance ? Options.Distance : Options.Similarity) = true;
    Options.Alpha = Request.Alpha;
    Options.SX = Request.SX;
    Options.SY = Request.SY;
    Options.Fit = Request.Fit;
    Options.Permutations = Request.Permutations;
    Options.PermutationSeed = Seed;
    return Options;
}

UnitOutcome RunStudyUnit(const StudyRequest& Request, int N, int Level, int Repetition, Engine& E,
                         const std::atomic<bool>* Cancel) {
    const RunRow& Row = RunTable[Request.Shape];
    const std::uint64_t Seed = UnitSeed(Request.Seed, Level, Repetition);
    // Must come before the sample is drawn: the engine may have served an earlier unit, whose
    // generator state would otherwise carry over.
    E.Generator().FixWideSeeds(Seed);
    RunSample Sample = MakeShapeSample(Row, N, InitialInput(Quantity::Re), InitialInput(Quantity::Im),
                                       Request.Noise[static_cast<std::size_t>(Level)], E.Generator());
    const AnalysisRecord Record = AnalyzeSample(std::move(Sample), UnitAnalysis(Request, Seed), E, JobControl(Cancel));
    UnitOutcome Out;
    for (StudyMeasure M : Request.Measures)
        AddMeasure(Record, StudyQuantity(Row, M), Out);
    return Out;
}

}  // namespace parvelin
