#include "cli/StatsCommand.h"

#include "app/Quantity.h"
#include "app/Run.h"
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

// What the command reports, and the watch whose observer hears of each
// result as a run's observer does (and stops the command once interrupted).
struct Results {
    Report& Out;
    CommandWatch& Watch;

    void Add(Quantity What, Real Value) {
        Out.Results.push_back({QuantityName(What), Value});
        Watch.Steps().ResultComputed(What, Value);
    }
};

// Columns 1..P of the table are X and the next Q are Y; complex coordinates
// take a real and an imaginary column each, X the first 2P columns and Y the
// next 2Q. Standardized on request.
RunSample SampleOf(const StatsOptions& Options, const SampleTable& Table) {
    RunSample Sample;
    Sample.Complex = Options.Complex;
    if (!Options.Complex) {
        Sample.X = TableColumns(Table, 1, Options.P, 1);
        Sample.Y = TableColumns(Table, Options.P + 1, Options.Q, 1);
        if (Options.Standardize) {
            Standardize(Sample.X);
            Standardize(Sample.Y);
        }
        return Sample;
    }
    const int YStart = 2 * Options.P + 1;
    Sample.XRe = TableColumns(Table, 1, Options.P, 2);
    Sample.XIm = TableColumns(Table, 2, Options.P, 2);
    Sample.YRe = TableColumns(Table, YStart, Options.Q, 2);
    Sample.YIm = TableColumns(Table, YStart + 1, Options.Q, 2);
    if (Options.Standardize) {
        Standardize(Sample.XRe, &Sample.XIm);
        Standardize(Sample.YRe, &Sample.YIm);
    }
    return Sample;
}

// The fit, and the fitted scales as the window shows them.
ScaleFitSummary Fitted(Engine& E, const FitSample& Sample, const StatsOptions& Options, Results& R) {
    const ScaleFitSummary Fit = FitScales(E, Sample, Options.Alpha, R.Watch.Fit());
    R.Add(Quantity::SX, Fit.SX);
    R.Add(Quantity::SY, Fit.SY);
    R.Out.Fit = FitRecordOf(Fit);
    return Fit;
}

void RealMeasures(const StatsOptions& Options, const RunSample& Sample, Engine& E, Results& R) {
    const SampleView X = Sample.X.View(), Y = Sample.Y.View();
    R.Add(Quantity::DistCorr, E.DistCorr(X, Y).R);
    if (Options.Fit) {
        R.Add(Quantity::SimCorr, -Fitted(E, RealFitSample(X, Y), Options, R).R());
        return;
    }
    R.Add(Quantity::SimCorr, E.SimCorr(X, Y, Options.Alpha, Options.SX, Options.SY).R);
}

void ComplexMeasures(const StatsOptions& Options, const RunSample& Sample, Engine& E, Results& R) {
    const ComplexView X{Sample.XRe.View(), Sample.XIm.View()}, Y{Sample.YRe.View(), Sample.YIm.View()};
    const CoherenceResult D = E.DistCoh(X, Y);
    R.Add(Quantity::DistCohTot, D.Tot);
    R.Add(Quantity::DistCohRe, D.Re);
    R.Add(Quantity::DistCohIm, D.Im);
    Real SX = Options.SX, SY = Options.SY;
    if (Options.Fit) {
        const ScaleFitSummary Fit = Fitted(E, ComplexFitSample(X, Y), Options, R);
        SX = Fit.SX;
        SY = Fit.SY;
    }
    // After a fit the shares are those at the fitted scales, as the window's
    // runs show them, and the total is the fit's maximum.
    const CoherenceResult C = E.SimCoh(X, Y, Options.Alpha, SX, SY);
    R.Add(Quantity::SimCohTot, R.Out.Fit ? R.Out.Fit->MinusR : C.Tot);
    R.Add(Quantity::SimCohRe, C.Re);
    R.Add(Quantity::SimCohIm, C.Im);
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
    const RunSample Sample = SampleOf(Options, Table);
    Watch.Steps().SampleMade(Sample);
    Engine E;
    Results R{Out, Watch};
    if (Options.Complex) {
        ComplexMeasures(Options, Sample, E, R);
    } else {
        RealMeasures(Options, Sample, E, R);
    }
    return Out;
}

}  // namespace parvelin
