#include "run/Analysis.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "run/Standardize.h"
#include "core/SampleView.h"
#include "large/LargeStatistics.h"
#include "stats/BiasCorrected.h"
#include "stats/Centring.h"
#include "stats/IndependenceTests.h"
#include "stats/PartialDistCorr.h"

namespace parvelin {
namespace {

// The record and the observer, told of each result together, and the
// control of the long steps.
struct Results {
    AnalysisRecord& Out;
    RunObserver& Observer;
    const JobControl& Control;

    void Add(Quantity What, Real Value) {
        Out.Results.push_back({What, Value});
        Observer.ResultComputed(What, Value);
    }
};

bool Constant(const SampleView& V) {
    for (int I = 2; I <= V.N; ++I)
        for (int K = 1; K <= V.P; ++K)
            if (V(I, K) != V(1, K)) return false;
    return true;
}

bool Constant(const ComplexView& V) { return Constant(V.Re) && Constant(V.Im); }

Real Spread(const SampleView& V) {
    Real Largest = 0;
    for (int K = 1; K <= V.P; ++K) {
        Real Low = V(1, K), High = V(1, K);
        for (int I = 2; I <= V.N; ++I) {
            Low = std::min(Low, V(I, K));
            High = std::max(High, V(I, K));
        }
        Largest = std::max(Largest, High - Low);
    }
    return Largest;
}

Real Spread(const ComplexView& V) { return std::max(Spread(V.Re), Spread(V.Im)); }

// Variance(Side, 0 for X or 1 for Y) is the side's own variance, its
// covariance with itself, which no guard touches.
template <typename Side, typename VarianceOf>
void NoteGuardedSides(AnalysisRecord& Out, Quantity What, Real Value, bool Similarity, const Side& X,
                      const Side& Y, VarianceOf Variance) {
    if (Value != 0) return;
    const Side* Sides[] = {&X, &Y};
    for (int Which = 0; Which < 2; ++Which) {
        if (Constant(*Sides[Which])) continue;
        const Real V = Variance(*Sides[Which], Which);
        if (V < EPS)
            Out.Guarded.push_back(
                {What, Similarity, Which, V, EPS, Spread(*Sides[Which]), std::nullopt, std::nullopt, std::nullopt});
    }
}

// The fit, and the fitted scales as the window shows them.
const ScaleFitSummary& Fitted(Engine& E, const FitSample& Sample, const AnalysisOptions& Options, Results& R) {
    R.Out.Fit = FitScales(E, Sample, Options.Alpha, R.Control.Fit());
    R.Add(Quantity::SX, R.Out.Fit->SX);
    R.Add(Quantity::SY, R.Out.Fit->SY);
    return *R.Out.Fit;
}

// The p-value of the t or chi-square test from R* alone.
Real TestedPValue(IndependenceTest Test, int N, Real BcDistCorr) {
    return Test == IndependenceTest::T ? DistCorrTPValue(N, BcDistCorr) : DistCorrChiSquarePValue(N, BcDistCorr);
}

// The U-statistics on stored matrices up to the window's largest sample;
// beyond, they would not fit in memory and the large-sample paths sort or
// stream them.
class UStatistics {
public:
    UStatistics(Engine& E, const large::Controls& Control)
        : Large(E.Path() == StatisticsPath::Large), Streamed(E.Pool()), Control(Control) {}

    CorrelationResult Bc(const SampleView& X, const SampleView& Y) const {
        return Large ? Streamed.BcDistCorr(X, Y, Control) : BcDistCorr(X, Y);
    }
    PartialResult Partial(const SampleView& X, const SampleView& Y, const SampleView& Z) const {
        return Large ? Streamed.PartialDistCorr(X, Y, Z, Control) : PartialDistCorr(X, Y, Z);
    }
    StatisticMethod Method(std::initializer_list<const SampleView*> Samples) const {
        if (!Large) return StatisticMethod::Exact;
        return large::SortsUProducts(Samples) ? StatisticMethod::Sorted : StatisticMethod::Streamed;
    }
    // A side's U-centred variance and the unit of its guard.
    USideVariance Side(const SampleView& S) const {
        return Large ? Streamed.USide(S, Control) : USideVarianceOf(S);
    }

private:
    bool Large;
    large::LargeStatistics Streamed;
    large::Controls Control;
};

// The sides that make a U-statistic 0 by the guard, each with its variance
// and threshold once standardized, which tells coordinates in units far
// apart from distances that the U-centring removes whatever the units.
void NoteGuardedUSides(AnalysisRecord& Out, Quantity What, Real Value, const SampleView& X, const SampleView& Y,
                       bool Standardized, const UStatistics& U) {
    if (Value != 0) return;
    const SampleView* Sides[] = {&X, &Y};
    for (int Which = 0; Which < 2; ++Which) {
        const SampleView& S = *Sides[Which];
        if (Constant(S)) continue;
        const USideVariance Own = U.Side(S);
        if (!UVarianceGuarded(Own.Variance, Own.Unit)) continue;
        USideVariance Scaled = Own;
        if (!Standardized) {
            SampleMatrix Copy = CopyOf(S);
            parvelin::Standardize(Copy);
            Scaled = U.Side(Copy.View());
        }
        Out.Guarded.push_back({What, false, Which, Own.Variance, EPS * Own.Unit, Spread(S), Scaled.Variance,
                               EPS * Scaled.Unit, std::nullopt});
    }
}

void UMeasures(const AnalysisOptions& Options, const RunSample& Sample, Engine& E, Results& R) {
    if (!Options.BiasCorrected && !Options.Partial) return;
    const SampleView X = Sample.X.View(), Y = Sample.Y.View();
    const UStatistics U(E, R.Control.Large());
    if (Options.BiasCorrected) {
        R.Out.BiasCorrectedMethod = U.Method({&X, &Y});
        const Real Bc = U.Bc(X, Y).R;
        NoteGuardedUSides(R.Out, Quantity::BcDistCorr, Bc, X, Y, Options.Standardize, U);
        R.Add(Quantity::BcDistCorr, Bc);
        if (Options.Test != IndependenceTest::Permutation)
            R.Out.TestPValue = Reading{Quantity::BcDistCorr, TestedPValue(Options.Test, X.N, Bc)};
    }
    if (Options.Partial) {
        const SampleView Z = Sample.Z.View();
        R.Out.PartialMethod = U.Method({&X, &Y, &Z});
        const PartialResult P = U.Partial(X, Y, Z);
        NoteGuardedUSides(R.Out, Quantity::PartialDistCorr, P.R, X, Y, Options.Standardize, U);
        // By definition, not by the guard: Z leaves nothing of X or of Y.
        for (const auto& [Side, WithZ] : {std::pair{0, P.XZ}, std::pair{1, P.YZ}})
            if (P.R == 0 && ExplainedEntirely(WithZ)) R.Out.Explained.push_back({Side, WithZ});
        R.Add(Quantity::PartialDistCorr, P.R);
    }
}

void RealMeasures(const AnalysisOptions& Options, const RunSample& Sample, Engine& E, Results& R) {
    const SampleView X = Sample.X.View(), Y = Sample.Y.View();
    if (Options.Distance) {
        R.Out.DistanceMethod = E.DistCorrMethod(X, Y);
        const Real DCorr = E.DistCorr(X, Y).R;
        NoteGuardedSides(R.Out, Quantity::DistCorr, DCorr, false, X, Y,
                         [&](const SampleView& S, int) { return E.DistCorr(S, S).XY; });
        R.Add(Quantity::DistCorr, DCorr);
    }
    UMeasures(Options, Sample, E, R);
    if (!Options.Similarity) return;
    R.Out.SimilarityMethod = E.SimilarityMethod();
    Real SX = Options.SX, SY = Options.SY, SCorr = 0;
    if (Options.Fit) {
        const ScaleFitSummary& Fit = Fitted(E, RealFitSample(X, Y), Options, R);
        SX = Fit.SX;
        SY = Fit.SY;
        SCorr = -Fit.R();
    } else {
        SCorr = E.SimCorr(X, Y, Options.Alpha, SX, SY).R;
    }
    // A fit on independent samples may end at scales where the guard makes
    // the measure 0, as given scales may.
    const std::size_t From = R.Out.Guarded.size();
    NoteGuardedSides(R.Out, Quantity::SimCorr, SCorr, true, X, Y, [&](const SampleView& S, int Which) {
        const Real Scale = Which == 0 ? SX : SY;
        return E.SimCorr(S, S, Options.Alpha, Scale, Scale).XY;
    });
    if (Options.Fit)
        for (std::size_t K = From; K < R.Out.Guarded.size(); ++K)
            R.Out.Guarded[K].FittedScale = R.Out.Guarded[K].Side == 0 ? SX : SY;
    R.Add(Quantity::SimCorr, SCorr);
}

void ComplexMeasures(const AnalysisOptions& Options, const RunSample& Sample, Engine& E, Results& R) {
    const ComplexView X{Sample.XRe.View(), Sample.XIm.View()}, Y{Sample.YRe.View(), Sample.YIm.View()};
    if (Options.Distance) {
        R.Out.DistanceMethod = E.DistCohMethod();
        const CoherenceResult D = E.DistCoh(X, Y);
        NoteGuardedSides(R.Out, Quantity::DistCohTot, D.Tot, false, X, Y,
                         [&](const ComplexView& S, int) { return E.DistCoh(S, S).TotCovar; });
        R.Add(Quantity::DistCohTot, D.Tot);
        R.Add(Quantity::DistCohRe, D.Re);
        R.Add(Quantity::DistCohIm, D.Im);
    }
    if (!Options.Similarity) return;
    R.Out.SimilarityMethod = E.SimilarityMethod();
    Real SX = Options.SX, SY = Options.SY;
    if (Options.Fit) {
        const ScaleFitSummary& Fit = Fitted(E, ComplexFitSample(X, Y), Options, R);
        SX = Fit.SX;
        SY = Fit.SY;
    }
    // After a fit the shares are those at the fitted scales, as the window's
    // runs show them, and the total is the fit's maximum.
    const CoherenceResult C = E.SimCoh(X, Y, Options.Alpha, SX, SY);
    R.Add(Quantity::SimCohTot, R.Out.Fit ? -R.Out.Fit->R() : C.Tot);
    R.Add(Quantity::SimCohRe, C.Re);
    R.Add(Quantity::SimCohIm, C.Im);
}

void Standardize(RunSample& Sample) {
    if (Sample.Complex) {
        Standardize(Sample.XRe, &Sample.XIm);
        Standardize(Sample.YRe, &Sample.YIm);
    } else {
        Standardize(Sample.X);
        Standardize(Sample.Y);
        if (Sample.Z.P() > 0) Standardize(Sample.Z);
    }
}

}  // namespace

StatisticsPath AnalysisPath(int N) { return N > MaxN ? StatisticsPath::Large : StatisticsPath::Fast; }

AnalysisRecord AnalyzeSample(RunSample Sample, const AnalysisOptions& Options, Engine& E,
                             const JobControl& Control, RunObserver& Observer) {
    AnalysisRecord Out;
    if (Options.Standardize) Standardize(Sample);
    Out.Sample = std::move(Sample);
    Observer.SampleMade(Out.Sample);
    E.SetLargeControls(Control.Large());
    Results R{Out, Observer, Control};
    if (Out.Sample.Complex) {
        ComplexMeasures(Options, Out.Sample, E, R);
    } else {
        RealMeasures(Options, Out.Sample, E, R);
    }
    if (Options.Permutations > 0) Out.Permutations = TestPermutations(Out.Sample, Options, E.Path(), E.Pool(), Control);
    return Out;
}

AnalysisRecord AnalyzeSample(RunSample Sample, const AnalysisOptions& Options, Engine& E, const JobControl& Control) {
    RunObserver Unheard;
    return AnalyzeSample(std::move(Sample), Options, E, Control, Unheard);
}

}  // namespace parvelin
