#include "run/PermutationTests.h"

#include <chrono>

#include "run/FittedPermutations.h"
#include "permutation/CentredPermutations.h"

namespace parvelin {
namespace {

std::vector<Quantity> Named(bool Complex, Quantity Real, Quantity Tot, Quantity Re, Quantity Im) {
    if (!Complex) return {Real};
    return {Tot, Re, Im};
}

void AddPValues(const std::vector<Quantity>& Names, const PermutationTest& Test, PermutationOutcome& Out) {
    for (std::size_t K = 0; K < Names.size(); ++K)
        Out.PValues.push_back({Names[K], Test.AtLeastObserved[K], Test.PValues[K]});
}

// The centred matrices live only while their test runs, so the distance
// matrices are given back before the similarity matrices are formed.
PermutationTest CentredTest(const CentredSides& Sides, const PermutationOutcome& Test, WorkerPool& Pool,
                            AnalysisObserver& Observer, Quantity What) {
    return TestCentredSides(Sides, Test.Permutations, Test.Seed, Observer.Permutations(What), Pool);
}

}  // namespace

std::uint32_t ClockSeed() {
    const auto Now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(Now).count());
}

PermutationOutcome TestPermutations(const RunSample& Sample, const AnalysisOptions& Options, StatisticsPath Path,
                                    WorkerPool& Pool, AnalysisObserver& Observer) {
    PermutationOutcome Out;
    Out.Permutations = Options.Permutations;
    if (Options.PermutationSeed) {
        Out.Seed = *Options.PermutationSeed;
    } else {
        PermutationShares* Shares = Observer.Permutations(Quantity::DistCorr).Shares;
        Out.Seed = Shares ? Shares->Agreed(ClockSeed()) : ClockSeed();
    }
    const bool Complex = Sample.Complex;
    const ComplexView X{Complex ? Sample.XRe.View() : Sample.X.View(), Sample.XIm.View()};
    const ComplexView Y{Complex ? Sample.YRe.View() : Sample.Y.View(), Sample.YIm.View()};
    const std::vector<Quantity> Distance =
        Named(Complex, Quantity::DistCorr, Quantity::DistCohTot, Quantity::DistCohRe, Quantity::DistCohIm);
    const std::vector<Quantity> Similarity =
        Named(Complex, Quantity::SimCorr, Quantity::SimCohTot, Quantity::SimCohRe, Quantity::SimCohIm);
    if (Options.Distance) {
        const PermutationTest Test =
            Complex ? CentredTest(CentredSides::Distance(X, Y), Out, Pool, Observer, Distance[0])
                    : CentredTest(CentredSides::Distance(X.Re, Y.Re), Out, Pool, Observer, Distance[0]);
        AddPValues(Distance, Test, Out);
    }
    if (!Options.Similarity) return Out;
    if (Options.Fit) {
        const FitSample Fitted = Complex ? ComplexFitSample(X, Y) : RealFitSample(X.Re, Y.Re);
        AddPValues(Similarity,
                   TestFittedPermutations(Fitted, Options.Alpha, FitOptions(), Path, Out.Permutations, Out.Seed,
                                          Observer.Permutations(Similarity[0]), Pool),
                   Out);
        return Out;
    }
    const Real A = Options.Alpha, SX = Options.SX, SY = Options.SY;
    const PermutationTest Test =
        Complex ? CentredTest(CentredSides::Similarity(X, Y, A, SX, SY), Out, Pool, Observer, Similarity[0])
                : CentredTest(CentredSides::Similarity(X.Re, Y.Re, A, SX, SY), Out, Pool, Observer, Similarity[0]);
    AddPValues(Similarity, Test, Out);
    return Out;
}

}  // namespace parvelin
