#include "cli/StatsCommand.h"

#include "app/Quantity.h"
#include "app/ScaleFit.h"
#include "cli/Standardize.h"
#include "core/SampleView.h"
#include "engine/Engine.h"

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

// Columns First, First + Step, ... of the table, Count of them.
SampleMatrix TableColumns(const SampleTable& Table, int First, int Count, int Step) {
    SampleMatrix M(Table.Rows, Count);
    for (int I = 1; I <= Table.Rows; ++I)
        for (int K = 1; K <= Count; ++K) M(I, K) = Table.At(I, First + (K - 1) * Step);
    return M;
}

void AddResult(Report& Out, Quantity What, Real Value) { Out.Results.push_back({QuantityName(What), Value}); }

// The fit, and the fitted scales as the window shows them.
ScaleFitSummary Fitted(Engine& E, const FitSample& Sample, const StatsOptions& Options, CommandWatch& Watch,
                       Report& Out) {
    const ScaleFitSummary Fit = FitScales(E, Sample, Options.Alpha, Watch.Fit());
    AddResult(Out, Quantity::SX, Fit.SX);
    AddResult(Out, Quantity::SY, Fit.SY);
    Out.Fit = FitRecordOf(Fit);
    return Fit;
}

// Columns 1..P of the table go to X, the next Q to Y.
void RealMeasures(const StatsOptions& Options, const SampleTable& Table, Engine& E, CommandWatch& Watch,
                  Report& Out) {
    SampleMatrix XData = TableColumns(Table, 1, Options.P, 1);
    SampleMatrix YData = TableColumns(Table, Options.P + 1, Options.Q, 1);
    if (Options.Standardize) {
        Standardize(XData);
        Standardize(YData);
    }
    const SampleView X = XData.View(), Y = YData.View();
    AddResult(Out, Quantity::DistCorr, E.DistCorr(X, Y).R);
    Watch.Check();
    if (Options.Fit) {
        AddResult(Out, Quantity::SimCorr, -Fitted(E, RealFitSample(X, Y), Options, Watch, Out).R());
        return;
    }
    AddResult(Out, Quantity::SimCorr, E.SimCorr(X, Y, Options.Alpha, Options.SX, Options.SY).R);
}

// Complex coordinates take a real and an imaginary column each: X the first
// 2P columns, Y the next 2Q.
void ComplexMeasures(const StatsOptions& Options, const SampleTable& Table, Engine& E, CommandWatch& Watch,
                     Report& Out) {
    const int YStart = 2 * Options.P + 1;
    SampleMatrix XRe = TableColumns(Table, 1, Options.P, 2), XIm = TableColumns(Table, 2, Options.P, 2);
    SampleMatrix YRe = TableColumns(Table, YStart, Options.Q, 2), YIm = TableColumns(Table, YStart + 1, Options.Q, 2);
    if (Options.Standardize) {
        Standardize(XRe, &XIm);
        Standardize(YRe, &YIm);
    }
    const ComplexView X{XRe.View(), XIm.View()}, Y{YRe.View(), YIm.View()};
    const CoherenceResult D = E.DistCoh(X, Y);
    AddResult(Out, Quantity::DistCohTot, D.Tot);
    AddResult(Out, Quantity::DistCohRe, D.Re);
    AddResult(Out, Quantity::DistCohIm, D.Im);
    Watch.Check();
    Real SX = Options.SX, SY = Options.SY;
    if (Options.Fit) {
        const ScaleFitSummary Fit = Fitted(E, ComplexFitSample(X, Y), Options, Watch, Out);
        SX = Fit.SX;
        SY = Fit.SY;
    }
    // After a fit the shares are those at the fitted scales, as the window's
    // runs show them, and the total is the fit's maximum.
    const CoherenceResult C = E.SimCoh(X, Y, Options.Alpha, SX, SY);
    AddResult(Out, Quantity::SimCohTot, Out.Fit ? Out.Fit->MinusR : C.Tot);
    AddResult(Out, Quantity::SimCohRe, C.Re);
    AddResult(Out, Quantity::SimCohIm, C.Im);
}

}  // namespace

Report TableStatistics(const StatsOptions& Options, const SampleTable& Table, CommandWatch& Watch) {
    CheckColumns(Options, Table);
    Report Out;
    Out.About = {{"command", JsonString("stats")},
                 {"file", JsonString(Options.File)},
                 {"N", std::to_string(Table.Rows)},
                 {"P", std::to_string(Options.P)},
                 {"Q", std::to_string(Options.Q)},
                 {"complex", Options.Complex ? "true" : "false"}};
    Out.InputFlags.push_back({"standardize", Options.Standardize ? "true" : "false"});
    Out.Inputs.push_back({QuantityName(Quantity::Alpha), Options.Alpha});
    if (!Options.Fit) {
        Out.Inputs.push_back({QuantityName(Quantity::SX), Options.SX});
        Out.Inputs.push_back({QuantityName(Quantity::SY), Options.SY});
    }
    Engine E;
    if (Options.Complex) {
        ComplexMeasures(Options, Table, E, Watch, Out);
    } else {
        RealMeasures(Options, Table, E, Watch, Out);
    }
    return Out;
}

}  // namespace parvelin
