// The permutation test at fitted scales: each permutation repeats the whole
// fit, and the fitted measure is the statistic counted.
#include "run/FittedPermutations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace parvelin {
namespace {

constexpr int SampleRows = 24;
constexpr Real Alpha = 2;

// X on a grid, Y = X² (Dependent) or Y drawn from X's values in a scrambled
// order, far from any function of X.
struct Sample {
    SampleMatrix X{SampleRows, 1}, Y{SampleRows, 1}, YIm{SampleRows, 1}, XIm{SampleRows, 1};
    explicit Sample(bool Dependent) {
        for (int I = 1; I <= SampleRows; ++I) {
            X(I, 1) = static_cast<Real>(I) / SampleRows;
            XIm(I, 1) = std::sin(static_cast<Real>(I));
            const Real Scrambled = static_cast<Real>((I * 7) % SampleRows) / SampleRows;
            Y(I, 1) = Dependent ? X(I, 1) * X(I, 1) : Scrambled;
            YIm(I, 1) = Dependent ? XIm(I, 1) / 2 : std::cos(static_cast<Real>(I * 5));
        }
    }
    FitSample RealSample() const { return RealFitSample(X.View(), Y.View()); }
    FitSample ComplexSample() const { return ComplexFitSample({X.View(), XIm.View()}, {Y.View(), YIm.View()}); }
};

// The evaluations the progress reports at the end are those of one fit of
// the sample and one fit of each permuted sample, each repeated here, so
// the test runs the whole fit per permutation.
TEST(FittedPermutations, FitsEveryPermutedSample) {
    const Sample S(false);
    const std::int64_t K = 4;
    std::int64_t Reported = 0;
    WorkerPool OneThread(1);
    PermutationControls Controls;
    Controls.Progress = [&](const PermutationProgress& Now) { Reported = Now.Evaluations; };
    const PermutationTest Test = TestFittedPermutations(S.RealSample(), Alpha, FitOptions(), StatisticsPath::Fast, K,
                                                        3, Controls, OneThread);

    Engine E;
    const ScaleFitSummary Observed = FitScales(E, S.RealSample(), Alpha);
    EXPECT_EQ(Test.Observed, std::vector<Real>{-Observed.R()});
    std::int64_t Expected = Observed.Evaluations();
    Real AtLeast = 1;
    for (std::int64_t Index = 1; Index <= K; ++Index) {
        RowOrder Rows;
        DrawPermutation(3, Index, SampleRows, Rows);
        SampleMatrix Y(SampleRows, 1);
        for (int I = 1; I <= Y.N(); ++I) Y(I, 1) = S.Y(Rows[I], 1);
        const ScaleFitSummary Fit = FitScales(E, RealFitSample(S.X.View(), Y.View()), Alpha);
        Expected += Fit.Evaluations();
        if (-Fit.R() >= -Observed.R()) ++AtLeast;
    }
    EXPECT_GT(Expected, 5 * (K + 1));
    EXPECT_EQ(Reported, Expected);
    EXPECT_EQ(Test.PValues, std::vector<Real>{AtLeast / (K + 1)});
}

// A strong dependence beats every fitted permutation, for the correlation
// and for the total coherence, and the threads do not change the p-values:
// three threads on two cores, each permutation's fit splitting its work over
// the same pool.
TEST(FittedPermutations, DependenceGivesTheSmallestPOnAnyThreads) {
    const Sample S(true);
    WorkerPool OneThread(1), ThreeThreads(3);
    for (const FitSample& Fitted : {S.RealSample(), S.ComplexSample()}) {
        const PermutationTest One =
            TestFittedPermutations(Fitted, Alpha, FitOptions(), StatisticsPath::Fast, 9, 8, {}, OneThread);
        const PermutationTest Three =
            TestFittedPermutations(Fitted, Alpha, FitOptions(), StatisticsPath::Fast, 9, 8, {}, ThreeThreads);
        EXPECT_EQ(One.PValues.front(), 1.0L / 10);
        EXPECT_EQ(One.PValues, Three.PValues);
        EXPECT_EQ(One.PValues.size(), Fitted.Complex ? 3u : 1u);
    }
}

TEST(FittedPermutations, CancelStopsTheFits) {
    const Sample S(false);
    std::atomic<bool> Stop{true};
    PermutationControls Controls;
    Controls.Cancel = &Stop;
    EXPECT_THROW(TestFittedPermutations(S.RealSample(), Alpha, FitOptions(), StatisticsPath::Fast, 50, 1, Controls,
                                        DefaultPool()),
                 Cancelled);
}

}  // namespace
}  // namespace parvelin
