#include "cli/StatsCommand.h"

#include "run/Quantity.h"
#include "run/Run.h"
#include "run/ScaleFit.h"
#include "cli/CommandLine.h"
#include "cli/PermutationPValues.h"
#include "cli/Standardize.h"
#include "core/SampleView.h"
#include "engine/Engine.h"
#include "stats/Centring.h"
#include "run/NumberText.h"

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

bool Constant(const SampleView& V) {
    for (int I = 2; I <= V.N; ++I)
        for (int K = 1; K <= V.P; ++K)
            if (V(I, K) != V(1, K)) return false;
    return true;
}

bool Constant(const ComplexView& V) { return Constant(V.Re) && Constant(V.Im); }

// A measure of 0 because a side's variance fell below the threshold, though
// the side's values differ, is the statistic's rule but rarely what the user
// wants: data in small units. Variance(Side, 0 for X or 1 for Y) is the
// side's own variance, its covariance with itself, which no guard touches.
template <typename Side, typename VarianceOf>
void NoteGuardedSides(Report& Out, Quantity What, Real Value, const char* Kind, const Side& X, const Side& Y,
                      VarianceOf Variance) {
    if (Value != 0) return;
    const Side* Sides[] = {&X, &Y};
    for (int Which = 0; Which < 2; ++Which) {
        const char* Name = Which == 0 ? "X" : "Y";
        if (Constant(*Sides[Which])) continue;
        const Real V = Variance(*Sides[Which], Which);
        if (!(V < EPS)) continue;
        Out.Notes.push_back(std::string(QuantityName(What)) + " is 0 because the " + Kind + " variance of " + Name +
                            ", " + RealToStr(V, ".") + ", is below the threshold " + RealToStr(EPS, ".") +
                            ", although " + Name + " is not constant: its units are probably too small; " +
                            "--standardize divides each coordinate by its standard deviation first");
    }
}

void RealMeasures(const StatsOptions& Options, const RunSample& Sample, Engine& E, Results& R) {
    const SampleView X = Sample.X.View(), Y = Sample.Y.View();
    if (Options.Distance) {
        const Real DCorr = E.DistCorr(X, Y).R;
        NoteGuardedSides(R.Out, Quantity::DistCorr, DCorr, "distance", X, Y,
                         [&](const SampleView& S, int) { return E.DistCorr(S, S).XY; });
        R.Add(Quantity::DistCorr, DCorr);
    }
    if (!Options.Similarity) return;
    if (Options.Fit) {
        R.Add(Quantity::SimCorr, -Fitted(E, RealFitSample(X, Y), Options, R).R());
        return;
    }
    const Real SCorr = E.SimCorr(X, Y, Options.Alpha, Options.SX, Options.SY).R;
    NoteGuardedSides(R.Out, Quantity::SimCorr, SCorr, "similarity", X, Y, [&](const SampleView& S, int Which) {
        const Real Scale = Which == 0 ? Options.SX : Options.SY;
        return E.SimCorr(S, S, Options.Alpha, Scale, Scale).XY;
    });
    R.Add(Quantity::SimCorr, SCorr);
}

void ComplexMeasures(const StatsOptions& Options, const RunSample& Sample, Engine& E, Results& R) {
    const ComplexView X{Sample.XRe.View(), Sample.XIm.View()}, Y{Sample.YRe.View(), Sample.YIm.View()};
    if (Options.Distance) {
        const CoherenceResult D = E.DistCoh(X, Y);
        NoteGuardedSides(R.Out, Quantity::DistCohTot, D.Tot, "distance", X, Y,
                         [&](const ComplexView& S, int) { return E.DistCoh(S, S).TotCovar; });
        R.Add(Quantity::DistCohTot, D.Tot);
        R.Add(Quantity::DistCohRe, D.Re);
        R.Add(Quantity::DistCohIm, D.Im);
    }
    if (!Options.Similarity) return;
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

// How each measure is computed, as a JSON object: "exact" (the window's
// order of operations on N×N matrices), "sorted" (O(N log N), one coordinate
// a side) or "streamed" (O(N²) time in O(N) memory).
std::string MethodOf(const StatsOptions& Options, bool Large) {
    const bool Sortable = Options.P == 1 && Options.Q == 1;
    const std::string Distance = !Large ? "exact" : Sortable && !Options.Complex ? "sorted" : "streamed";
    const std::string Similarity = Large ? "streamed" : "exact";
    std::string Members;
    if (Options.Distance) Members += "\"distance\": \"" + Distance + "\"";
    if (Options.Distance && Options.Similarity) Members += ", ";
    if (Options.Similarity) Members += "\"similarity\": \"" + Similarity + "\"";
    return "{" + Members + "}";
}

}  // namespace

Report TableStatistics(const StatsOptions& Options, const SampleTable& Table, CommandWatch& Watch) {
    CheckColumns(Options, Table);
    if (Options.Permutations > 0 && Table.Rows > MaxPermutationRows)
        throw UsageError("--permutations: " + Options.File + " has " + std::to_string(Table.Rows) +
                         " rows; a permutation test keeps N×N matrices in memory and takes at most " +
                         std::to_string(MaxPermutationRows));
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
    // Up to the window's largest sample the statistics are those of the
    // window, to the bit; beyond, N×N matrices would not fit in memory and
    // the large-sample paths take over.
    const bool Large = Table.Rows > MaxN;
    Engine E(Large ? StatisticsPath::Large : StatisticsPath::Fast);
    E.SetLargeControls(Watch.Large());
    Out.About.push_back({"method", MethodOf(Options, Large)});
    Results R{Out, Watch};
    if (Options.Complex) {
        ComplexMeasures(Options, Sample, E, R);
    } else {
        RealMeasures(Options, Sample, E, R);
    }
    if (Options.Permutations > 0) {
        PermutationRequest Request;
        Request.Permutations = Options.Permutations;
        Request.Seed = Options.Seed ? *Options.Seed : ClockSeed();
        Request.Distance = Options.Distance;
        Request.Similarity = Options.Similarity;
        Request.Fit = Options.Fit;
        Request.Path = E.Path();
        Request.Alpha = Options.Alpha;
        Request.SX = Options.SX;
        Request.SY = Options.SY;
        AddPermutationTests(Request, Sample, Watch, E.Pool(), Out);
    }
    return Out;
}

}  // namespace parvelin
