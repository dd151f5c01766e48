/*
 * Carries out one experiment from a table row: the row supplies the sample size, the generator or
 * map, the writer and the pair of fit objectives, and RunExperiment picks the real or the complex
 * sequence by whether the row has a map. Both sequences leave the sample in the RunState, which is
 * where the scale fit's objectives find it. N and Alpha must therefore be in the state before
 * FitScales is called. Field reads are interleaved with the computation, so a bad number in a late
 * field is raised only after the sample file has been written.
 */
#include "app/RunEngine.h"

#include "app/SampleFiles.h"
#include "generation/Noise.h"
#include "generation/uFunctGeneration.h"

namespace parvelin {

// Rows stand in RunId order because RunRowOf turns the id straight into an index. Q must agree
// with the objectives, which carry their own dimension: Paraboloid pairs Q = 2 with the FHJ2
// functions, and with FHJSimCorr its fit would use one coordinate while the unfitted run used two.
const RunRow RunTable[RunCount] = {
    {"Line y=x", "LineButt", "LineButtClick", "Line.txt", 1000, &Linear, &WriteTxt1, nullptr, nullptr, 1,
     &FHJSimCov, &FHJSimCorr},
    {"2 Lines X-shape", "Xbutt", "XbuttClick", "Xshape.txt", MaxN, &XShape, &WriteTxt1, nullptr, nullptr, 1,
     &FHJSimCov, &FHJSimCorr},
    {"Sine plus Line", "SineLineButt", "SineLineButtClick", "SinePlusLine.txt", 1000, &LinPeriod1, &WriteTxt1,
     nullptr, nullptr, 1, &FHJSimCov, &FHJSimCorr},
    {"Random dots in box", "RandBoxButt", "RandBoxButtClick", "RandomDotsBox.txt", 1000, &RandBox, &WriteTxt1,
     nullptr, nullptr, 1, &FHJSimCov, &FHJSimCorr},
    {"Circle", "CircleButt", "CircleButtClick", "Circle.txt", 1000, &CircleFull, &WriteTxt1, nullptr, nullptr, 1,
     &FHJSimCov, &FHJSimCorr},
    {"Paraboloid", "ParaboloidButt", "ParaboloidButtClick", "Paraboloid.txt", 900, &Paraboloid, &WriteTxt2,
     nullptr, nullptr, 2, &FHJ2SimCov, &FHJ2SimCorr},
    {"Cmplx linear", "CmplxLinButt", "CmplxLinButtClick", "CmplxLinear.txt", 900, nullptr, nullptr,
     &CmplxLinear, &WriteTxt3, 1, &FHJ3SimCov, &FHJ3SimCorr},
    {"Cmplx quadratic", "CmplxQuadButt", "CmplxQuadButtClick", "CmplxQuad.txt", 900, nullptr, nullptr,
     &CmplxQuad, &WriteTxt3, 1, &FHJ3SimCov, &FHJ3SimCorr},
    {"Cmplx square root", "CmplxSqrtButt", "CmplxSqrtButtClick", "CmplxSqrt.txt", 900, nullptr, nullptr,
     &CmplxPrincipleSqrt, &WriteTxt3, 1, &FHJ3SimCov, &FHJ3SimCorr},
    {"Cmplx log", "CmplxLogButt", "CmplxLogButtClick", "CmplxLog.txt", 900, nullptr, nullptr, &CmplxLog,
     &WriteTxt3, 1, &FHJ3SimCov, &FHJ3SimCorr},
};

namespace {

void ShowFittedScales(RunFields& Fields, const ScaleFitSummary& Fit) {
    Fields.ShowNumber(FieldId::XweightTxt, Fit.SX);
    Fields.ShowNumber(FieldId::YweightTxt, Fit.SY);
}

// The order of the steps is what the user sees when a field holds no number:
// the run stops at the read, and everything before it stays done.
std::optional<ScaleFitSummary> RunReal(const RunRow& Row, RunState& S, RunFields& Fields,
                                       const Statistics& Stats) {
    const std::string FN = Row.FileName;
    S.N = Row.N;
    Row.Generator(S.N, S.X, S.Y);
    const Real A = Fields.ReadNumber(FieldId::noisetxt);
    // Only Y is perturbed. The noise goes in before the file is written and the statistics run, so
    // both see the same sample.
    AddNoise1(S.N, A, S.Y);
    Row.Writer(FN, S.N, S.X, S.Y);
    const Real DCorr = Stats.DistCorr(S.N, 1, Row.Q, S.X, S.Y);
    Fields.ShowNumber(FieldId::dcorrTxt, DCorr);
    // Kept in the state rather than in a local because the fit's objectives take the exponent from
    // there.
    S.Alpha = Fields.ReadNumber(FieldId::distexpTxt);
    // Both scales must hold numbers even when the fit will not use them.
    const Real SX = Fields.ReadNumber(FieldId::XweightTxt);
    const Real SY = Fields.ReadNumber(FieldId::YweightTxt);
    std::optional<ScaleFitSummary> Fit;
    if (!Fields.MaximizeChecked()) {
        const Real SCorr = Stats.SimCorr(S.N, 1, Row.Q, S.Alpha, SX, SY, S.X, S.Y, S.XY, S.XX, S.YY);
        Fields.ShowNumber(FieldId::scorrTxt, SCorr);
    } else {
        // The search starts from scale 1 for both variables, not from the typed SX and SY.
        Fit = FitScales(S, Stats, Row.Covariance, Row.Correlation);
        // This overwrites the typed scales, so a later run without the box ticked evaluates at the
        // fitted ones unless the user edits them.
        ShowFittedScales(Fields, *Fit);
        // The search minimises, so R is the negated correlation: an R of -0.8 is shown as 0.8.
        Fields.ShowNumber(FieldId::scorrTxt, -Fit->R());
    }
    Fields.ReportFinished();
    return Fit;
}

std::optional<ScaleFitSummary> RunComplex(const RunRow& Row, RunState& S, RunFields& Fields,
                                          const Statistics& Stats) {
    const std::string FN = Row.FileName;
    S.N = Row.N;
    const Real ARe = Fields.ReadNumber(FieldId::ReTxt);
    const Real AIm = Fields.ReadNumber(FieldId::ImTxt);
    Row.Map(S.N, ARe, AIm, S.XRe, S.XIm, S.YRe, S.YIm);
    const Real A = Fields.ReadNumber(FieldId::noisetxt);
    AddNoise2(S.N, A, S.YRe, S.YIm);
    Row.CmplxWriter(FN, S.N, S.XRe, S.XIm, S.YRe, S.YIm);
    Real DTotCoh;
    Real DReCoh;
    Real DImCoh;
    Stats.DistCoh(S.N, 1, Row.Q, S.XRe, S.XIm, S.YRe, S.YIm, DTotCoh, DReCoh, DImCoh);
    Fields.ShowNumber(FieldId::totdisttxt, DTotCoh);
    Fields.ShowNumber(FieldId::redisttxt, DReCoh);
    Fields.ShowNumber(FieldId::imdisttxt, DImCoh);
    S.Alpha = Fields.ReadNumber(FieldId::distexpTxt);
    const Real SX = Fields.ReadNumber(FieldId::XweightTxt);
    const Real SY = Fields.ReadNumber(FieldId::YweightTxt);
    std::optional<ScaleFitSummary> Fit;
    if (!Fields.MaximizeChecked()) {
        Stats.SimCoh(S.N, 1, Row.Q, S.Alpha, SX, SY, S.XRe, S.XIm, S.YRe, S.YIm, S.SimTotCoh, S.SimReCoh,
                     S.SimImCoh, S.XY);
        Fields.ShowNumber(FieldId::totsimtxt, S.SimTotCoh);
    } else {
        Fit = FitScales(S, Stats, Row.Covariance, Row.Correlation);
        // The search's last evaluation was a rejected trial beside the fitted
        // scales; one more at the fitted scales gives shares that belong to
        // them. Computed before anything is shown, so that a failure leaves
        // the boxes of the previous run untouched.
        Stats.SimCoh(S.N, 1, Row.Q, S.Alpha, Fit->SX, Fit->SY, S.XRe, S.XIm, S.YRe, S.YIm, S.SimTotCoh,
                     S.SimReCoh, S.SimImCoh, S.XY);
        ShowFittedScales(Fields, *Fit);
        Fields.ShowNumber(FieldId::totsimtxt, -Fit->R());
    }
    // Either branch has left in the state the shares that belong to the scales now on display, so
    // these lines serve both.
    Fields.ShowNumber(FieldId::resimtxt, S.SimReCoh);
    Fields.ShowNumber(FieldId::imsimtxt, S.SimImCoh);
    Fields.ReportFinished();
    return Fit;
}

}  // namespace

std::optional<ScaleFitSummary> RunExperiment(const RunRow& Row, RunState& State, RunFields& Fields,
                                             const Statistics& Stats) {
    return Row.Complex() ? RunComplex(Row, State, Fields, Stats) : RunReal(Row, State, Fields, Stats);
}

}  // namespace parvelin
