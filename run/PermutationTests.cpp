/*
 * Runs the permutation tests an analysis asks for and gathers their p-values in one outcome.
 * TestPermutations settles the seed first, since every test takes it from the outcome, then tests
 * the distance, bias-corrected, partial and similarity measures in that order. Each test takes a
 * path by the kind of sample: sorted for two single real columns, filtered or stored centred
 * matrices otherwise, with separate paths for the partial and the fitted tests.
 * PermutationTestTooLarge and PermutationMatrixBytes judge the cost from the options and
 * dimensions alone, so they must be kept in step with those choices.
 */
#include "run/PermutationTests.h"

#include <chrono>

#include "run/FittedPermutations.h"
#include "permutation/CentredPermutations.h"
#include "permutation/FilteredSides.h"
#include "permutation/PartialSides.h"
#include "permutation/SortedSides.h"

namespace parvelin {
namespace {

// The order must be that of the counts and p-values in the PermutationTest, because AddPValues
// pairs them by index.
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
                            const JobControl& Control, Quantity What) {
    return TestCentredSides(Sides, Test.Permutations, Test.Seed, Control.Permutations(What), Pool);
}

// The real distance correlation's and R*'s tests: the sorted and the
// filtered path count the same permuted statistics at or above the observed
// one as the stored matrices do for the same seed, in a fraction of the time.
PermutationTest RealTest(const SampleView& X, const SampleView& Y, SortedSides::Statistic Kind,
                         const PermutationOutcome& Test, WorkerPool& Pool, const PermutationControls& Controls) {
    // With one column on each side the test works from SortedSides and forms no centred matrices
    // here. With more columns on either side, the matrices are formed and the filtered test is
    // built from them.
    if (X.P == 1 && Y.P == 1)
        return TestSortedSides(SortedSides(X, Y, Kind), Test.Permutations, Test.Seed, Controls, Pool);
    const CentredSides Exact = Kind == SortedSides::Statistic::Distance ? CentredSides::Distance(X, Y, &Pool)
                                                                        : CentredSides::BiasCorrected(X, Y, &Pool);
    return TestFilteredSides(FilteredSides(Exact, Y, Pool), Test.Permutations, Test.Seed, Controls, Pool);
}

// The U-statistics' tests, of a real sample.
void TestUMeasures(const RunSample& Sample, const AnalysisOptions& Options, WorkerPool& Pool,
                   const JobControl& Control, PermutationOutcome& Out) {
    const SampleView X = Sample.X.View(), Y = Sample.Y.View();
    if (Options.BiasCorrected)
        AddPValues({Quantity::BcDistCorr},
                   RealTest(X, Y, SortedSides::Statistic::BiasCorrected, Out, Pool,
                            Control.Permutations(Quantity::BcDistCorr)),
                   Out);
    if (Options.Partial) {
        const PartialSides Sides(X, Y, Sample.Z.View());
        AddPValues({Quantity::PartialDistCorr},
                   TestPartialSides(Sides, Out.Permutations, Out.Seed,
                                    Control.Permutations(Quantity::PartialDistCorr), Pool),
                   Out);
    }
}

// Mirrors the choice of path in TestPermutations and RealTest.
bool StoresMatrices(const AnalysisOptions& Options, const SampleDimensions& Sample) {
    if (Options.Similarity) return true;
    // A complex sample skips the bias-corrected and partial tests, so only the distance test
    // counts here, and it stores its matrices whatever the number of columns.
    if (Sample.Complex) return Options.Distance;
    const bool Sorted = Sample.P == 1 && Sample.Q == 1;
    return Options.Partial || ((Options.Distance || Options.BiasCorrected) && !Sorted);
}

}  // namespace

// A sample of exactly MaxPermutationRows rows still passes. A larger one is too large only if a
// chosen test stores matrices, so a distance test of two single real columns has no row limit
// here.
bool PermutationTestTooLarge(const AnalysisOptions& Options, const SampleDimensions& Sample) {
    return Options.Permutations > 0 && Sample.Rows > MaxPermutationRows && StoresMatrices(Options, Sample);
}

double PermutationMatrixBytes(const AnalysisOptions& Options, const SampleDimensions& Sample) {
    if (Options.Permutations <= 0) return 0;
    const int Pairs = Sample.Complex ? 3 : 1;
    const bool Sorted = !Sample.Complex && Sample.P == 1 && Sample.Q == 1;
    const bool Centred = Options.Partial || ((Options.Distance || Options.BiasCorrected) && !Sorted) ||
                         (Options.Similarity && !Options.Fit);
    const double N = Sample.Rows;
    // Two matrices to a pair, each N by N: 1000 rows take 2 million Reals for a real sample and 6
    // million for a complex one. The product is formed in double, so a large row count cannot
    // overflow an integer.
    return Centred ? 2.0 * Pairs * N * N * sizeof(Real) : 0;
}

std::uint32_t ClockSeed() {
    const auto Now = std::chrono::system_clock::now().time_since_epoch();
    // The cast keeps the low 32 bits of the millisecond count, so seeds come round again after
    // about 49.7 days, and two calls within one millisecond give the same seed.
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(Now).count());
}

PermutationOutcome TestPermutations(const RunSample& Sample, const AnalysisOptions& Options, StatisticsPath Path,
                                    WorkerPool& Pool, const JobControl& Control) {
    PermutationOutcome Out;
    Out.Permutations = Options.Permutations;
    if (Options.PermutationSeed) {
        Out.Seed = *Options.PermutationSeed;
    } else {
        // Processes may read their clocks at different moments, so a job with shares passes its
        // clock seed through Agreed. The measure given here has no effect, as only Shares is read
        // from these controls.
        PermutationShares* Shares = Control.Permutations(Quantity::DistCorr).Shares;
        Out.Seed = Shares ? Shares->Agreed(ClockSeed()) : ClockSeed();
    }
    const bool Complex = Sample.Complex;
    // For a real sample only the Re views are used below; the whole ComplexView is handed on for a
    // complex sample alone.
    const ComplexView X{Complex ? Sample.XRe.View() : Sample.X.View(), Sample.XIm.View()};
    const ComplexView Y{Complex ? Sample.YRe.View() : Sample.Y.View(), Sample.YIm.View()};
    const std::vector<Quantity> Distance =
        Named(Complex, Quantity::DistCorr, Quantity::DistCohTot, Quantity::DistCohRe, Quantity::DistCohIm);
    const std::vector<Quantity> Similarity =
        Named(Complex, Quantity::SimCorr, Quantity::SimCohTot, Quantity::SimCohRe, Quantity::SimCohIm);
    if (Options.Distance) {
        // One complex test gives the results for all three coherences, so its progress carries
        // just the first name, DistCohTot.
        const PermutationTest Test = Complex
                                         ? CentredTest(CentredSides::Distance(X, Y), Out, Pool, Control, Distance[0])
                                         : RealTest(X.Re, Y.Re, SortedSides::Statistic::Distance, Out, Pool,
                                                    Control.Permutations(Quantity::DistCorr));
        AddPValues(Distance, Test, Out);
    }
    if (!Complex) TestUMeasures(Sample, Options, Pool, Control, Out);
    if (!Options.Similarity) return Out;
    if (Options.Fit) {
        // The fitted test does not use SX and SY. It gets default FitOptions, not those of
        // Control.Fit(), so the cancel flag and the progress receiver reach it through the
        // permutation controls.
        const FitSample Fitted = Complex ? ComplexFitSample(X, Y) : RealFitSample(X.Re, Y.Re);
        AddPValues(Similarity,
                   TestFittedPermutations(Fitted, Options.Alpha, FitOptions(), Path, Out.Permutations, Out.Seed,
                                          Control.Permutations(Similarity[0]), Pool),
                   Out);
        return Out;
    }
    const Real A = Options.Alpha, SX = Options.SX, SY = Options.SY;
    if (Complex) {
        AddPValues(Similarity, CentredTest(CentredSides::Similarity(X, Y, A, SX, SY), Out, Pool, Control, Similarity[0]),
                   Out);
        return Out;
    }
    // A real sample's filtered test counts the same orders as the stored
    // matrices' exact test, reading compact copies of them.
    const CentredSides Exact = CentredSides::Similarity(X.Re, Y.Re, A, SX, SY);
    AddPValues(Similarity,
               TestFilteredSides(FilteredSides(Exact), Out.Permutations, Out.Seed,
                                 Control.Permutations(Similarity[0]), Pool),
               Out);
    return Out;
}

}  // namespace parvelin
