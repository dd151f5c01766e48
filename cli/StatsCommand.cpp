#include "cli/StatsCommand.h"

#include <memory>

#include "app/RunState.h"
#include "app/RunEngine.h"
#include "app/ScaleFit.h"
#include "app/Statistics.h"

namespace parvelin {
namespace {

void CheckColumns(const StatsOptions& Options, const SampleTable& Table) {
    const int PerCoordinate = Options.Complex ? 2 : 1;
    const int Needed = PerCoordinate * (Options.P + Options.Q);
    if (Table.Columns >= Needed) return;
    std::string Asked = "--p " + std::to_string(Options.P) + " --q " + std::to_string(Options.Q);
    if (Options.Complex) Asked += " --complex (a real and an imaginary column per coordinate)";
    throw TableFormatError(Options.File + ": " + std::to_string(Table.Columns) + " columns, but " + Asked +
                           " needs " + std::to_string(Needed));
}

// Columns 1..P of the table go to X, the next Q to Y; complex coordinates
// take a real and an imaginary column each.
void LoadReal(const StatsOptions& Options, const SampleTable& Table, RunState& State) {
    for (int I = 1; I <= Table.Rows; ++I) {
        for (int K = 1; K <= Options.P; ++K) State.X[I][K] = Table.At(I, K);
        for (int K = 1; K <= Options.Q; ++K) State.Y[I][K] = Table.At(I, Options.P + K);
    }
}

void LoadComplex(const StatsOptions& Options, const SampleTable& Table, RunState& State) {
    const int YStart = 2 * Options.P;
    for (int I = 1; I <= Table.Rows; ++I) {
        for (int K = 1; K <= Options.P; ++K) {
            State.XRe[I][K] = Table.At(I, 2 * K - 1);
            State.XIm[I][K] = Table.At(I, 2 * K);
        }
        for (int K = 1; K <= Options.Q; ++K) {
            State.YRe[I][K] = Table.At(I, YStart + 2 * K - 1);
            State.YIm[I][K] = Table.At(I, YStart + 2 * K);
        }
    }
}

void AddResult(Report& Out, FieldId Field, Real Value) { Out.Results.push_back({ReportName(Field), Value}); }

// The fit of the window's run with the table's layout, and the fitted scales
// shown as the window shows them.
ScaleFitSummary Fitted(const StatsOptions& Options, RunState& State, Report& Out) {
    const RunRow& Row = *FitRun(Options);
    const ScaleFitSummary Fit = FitScales(State, FastStatistics, Row.Covariance, Row.Correlation);
    AddResult(Out, FieldId::XweightTxt, Fit.SX);
    AddResult(Out, FieldId::YweightTxt, Fit.SY);
    Out.Fit = FitRecordOf(Fit);
    return Fit;
}

void RealMeasures(const StatsOptions& Options, RunState& State, Report& Out) {
    const int N = State.N, P = Options.P, Q = Options.Q;
    AddResult(Out, FieldId::dcorrTxt, FastStatistics.DistCorr(N, P, Q, State.X, State.Y));
    if (Options.Fit) {
        AddResult(Out, FieldId::scorrTxt, -Fitted(Options, State, Out).R());
        return;
    }
    AddResult(Out, FieldId::scorrTxt, FastStatistics.SimCorr(N, P, Q, State.Alpha, Options.SX, Options.SY, State.X,
                                                             State.Y, State.XY, State.XX, State.YY));
}

void ComplexMeasures(const StatsOptions& Options, RunState& State, Report& Out) {
    const int N = State.N, P = Options.P, Q = Options.Q;
    Real TotCoh = 0, ReCoh = 0, ImCoh = 0;
    FastStatistics.DistCoh(N, P, Q, State.XRe, State.XIm, State.YRe, State.YIm, TotCoh, ReCoh, ImCoh);
    AddResult(Out, FieldId::totdisttxt, TotCoh);
    AddResult(Out, FieldId::redisttxt, ReCoh);
    AddResult(Out, FieldId::imdisttxt, ImCoh);
    Real SX = Options.SX, SY = Options.SY;
    if (Options.Fit) {
        const ScaleFitSummary Fit = Fitted(Options, State, Out);
        SX = Fit.SX;
        SY = Fit.SY;
    }
    // After a fit the shares are those at the fitted scales, as the window's
    // runs show them, and the total is the fit's maximum.
    FastStatistics.SimCoh(N, P, Q, State.Alpha, SX, SY, State.XRe, State.XIm, State.YRe, State.YIm, State.SimTotCoh,
                          State.SimReCoh, State.SimImCoh, State.XY);
    AddResult(Out, FieldId::totsimtxt, Out.Fit ? Out.Fit->MinusR : State.SimTotCoh);
    AddResult(Out, FieldId::resimtxt, State.SimReCoh);
    AddResult(Out, FieldId::imsimtxt, State.SimImCoh);
}

}  // namespace

Report TableStatistics(const StatsOptions& Options, const SampleTable& Table) {
    CheckColumns(Options, Table);
    // The sample matrices are too large for the stack.
    const auto State = std::make_unique<RunState>();
    State->N = Table.Rows;
    State->Alpha = Options.Alpha;

    Report Out;
    Out.About = {{"command", JsonString("stats")},
                 {"file", JsonString(Options.File)},
                 {"N", std::to_string(Table.Rows)},
                 {"P", std::to_string(Options.P)},
                 {"Q", std::to_string(Options.Q)},
                 {"complex", Options.Complex ? "true" : "false"}};
    Out.Inputs.push_back({ReportName(FieldId::distexpTxt), Options.Alpha});
    if (!Options.Fit) {
        Out.Inputs.push_back({ReportName(FieldId::XweightTxt), Options.SX});
        Out.Inputs.push_back({ReportName(FieldId::YweightTxt), Options.SY});
    }
    if (Options.Complex) {
        LoadComplex(Options, Table, *State);
        ComplexMeasures(Options, *State, Out);
    } else {
        LoadReal(Options, Table, *State);
        RealMeasures(Options, *State, Out);
    }
    return Out;
}

}  // namespace parvelin
