/*
 * Checks TableStatistics on tables made in memory against an Engine on the Reference path that
 * gets the same samples directly. TableOf lays the samples side by side, Statistics runs the
 * command's computation, and ResultOf picks a value by name. Most comparisons are exact, so a
 * wrong column or a swapped option shows up as a different number. The last tests cover tables
 * with too few columns and a scale that cannot be divided by.
 */
#include <gtest/gtest.h>

#include <vector>
#include <random>
#include <string>

#include "run/ScaleFit.h"
#include "cli/StatsCommand.h"
#include "core/FloatErrors.h"
#include "engine/Engine.h"
#include "table/TableErrors.h"

namespace parvelin {
namespace {

// A table whose rows are the given columns side by side, then Decoys columns
// of noise that no statistic may read.
SampleTable TableOf(const std::vector<const SampleMatrix*>& Columns, int Decoys) {
    std::mt19937 Draw(7);
    std::uniform_real_distribution<double> Uniform(-5, 5);
    SampleTable Table;
    // The first matrix sets the number of rows, so Columns must not be empty and the other
    // matrices need at least as many rows.
    Table.Rows = Columns.front()->N();
    Table.Columns = Decoys;
    for (const SampleMatrix* M : Columns) Table.Columns += M->P();
    Table.FileColumns = Table.Columns;
    for (int I = 1; I <= Table.Rows; ++I) {
        // Cells are stored row by row: each row takes its values from every matrix in turn, then
        // the decoys.
        for (const SampleMatrix* M : Columns)
            for (int K = 1; K <= M->P(); ++K) Table.Cells.push_back((*M)(I, K));
        for (int K = 0; K < Decoys; ++K) Table.Cells.push_back(static_cast<Real>(Uniform(Draw)));
    }
    return Table;
}

SampleMatrix RandomSample(int N, int P, unsigned Seed) {
    std::mt19937 Draw(Seed);
    std::uniform_real_distribution<double> Uniform(-2, 2);
    SampleMatrix M(N, P);
    for (int I = 1; I <= N; ++I)
        for (int K = 1; K <= P; ++K) M(I, K) = static_cast<Real>(Uniform(Draw)) / 3;
    return M;
}

SampleTable RandomTable(int Rows, int Columns) {
    const SampleMatrix M = RandomSample(Rows, Columns, 1);
    return TableOf({&M}, 0);
}

// The default watch and listener are there to satisfy the call; the tests look at the report
// alone.
Report Statistics(const StatsOptions& Options, const SampleTable& Table) {
    CommandWatch Quiet;
    AnalysisListener Unheard;
    return TableStatistics(Options, Quiet, Unheard, Table);
}

Real ResultOf(const Report& Out, const std::string& Name) {
    for (const NamedValue& V : Out.Results)
        if (V.Name == Name) return V.Value;
    // The 0 returned below cannot hide a missing name from a test that expects 0, because the
    // failure is already recorded.
    ADD_FAILURE() << "no result " << Name;
    return 0;
}

// Y copies X's second coordinate; a decoy column follows. Only the right
// columns make the distance correlation of X's column 2 with Y exactly 1.
TEST(TableStatistics, ReadsXThenYAndNoMore) {
    const SampleMatrix X = RandomSample(40, 2, 2);
    SampleMatrix Y(40, 1);
    for (int I = 1; I <= 40; ++I) Y(I, 1) = X(I, 2);
    StatsOptions Options;
    Options.P = 2;
    const Report Out = Statistics(Options, TableOf({&X, &Y}, 1));
    const Real Expected = Engine(StatisticsPath::Reference).DistCorr(X.View(), Y.View()).R;
    EXPECT_EQ(ResultOf(Out, "distCorr"), Expected);
    // With P = Q = 1 the table starts with two equal columns, so the result must be 1; reading
    // either of the two decoys would spoil it.
    Options.P = 1;
    Options.Q = 1;
    const SampleMatrix Second = [&] {
        SampleMatrix M(40, 1);
        for (int I = 1; I <= 40; ++I) M(I, 1) = X(I, 2);
        return M;
    }();
    EXPECT_EQ(ResultOf(Statistics(Options, TableOf({&Second, &Y}, 2)), "distCorr"), 1);
}

TEST(TableStatistics, RealSamplesMatchTheReference) {
    // X fills columns 1 and 2, Y columns 3 to 5, and the decoys 6 and 7. Alpha and the two scales
    // all differ, so that mixing them up is noticed.
    const SampleMatrix X = RandomSample(40, 2, 3), Y = RandomSample(40, 3, 4);
    StatsOptions Options;
    Options.P = 2;
    Options.Q = 3;
    Options.Analysis.Alpha = 1.5L;
    Options.Analysis.SX = 0.7L;
    Options.Analysis.SY = 2;
    const Report Out = Statistics(Options, TableOf({&X, &Y}, 2));
    Engine Reference(StatisticsPath::Reference);
    EXPECT_EQ(ResultOf(Out, "distCorr"), Reference.DistCorr(X.View(), Y.View()).R);
    EXPECT_EQ(ResultOf(Out, "simCorr"), Reference.SimCorr(X.View(), Y.View(), 1.5L, 0.7L, 2).R);
    ASSERT_EQ(Out.Results.size(), 2u);
    ASSERT_EQ(Out.Inputs.size(), 3u);
    EXPECT_EQ(Out.Inputs[0].Name, "alpha");
    EXPECT_EQ(Out.Inputs[0].Value, 1.5L);
}

// Complex coordinates are pairs of columns, the real part first.
TEST(TableStatistics, ComplexColumnsArePairsOfRealAndImaginaryParts) {
    const SampleMatrix XRe = RandomSample(30, 1, 5), XIm = RandomSample(30, 1, 6);
    const SampleMatrix YRe = RandomSample(30, 2, 7), YIm = RandomSample(30, 2, 8);
    // Y's coordinate K goes to columns 2K - 1 and 2K, so its second coordinate has its real part
    // in column 3 and its imaginary part in column 4. In the table these follow X's own pair.
    SampleMatrix YPairs(30, 4);
    for (int I = 1; I <= 30; ++I)
        for (int K = 1; K <= 2; ++K) {
            YPairs(I, 2 * K - 1) = YRe(I, K);
            YPairs(I, 2 * K) = YIm(I, K);
        }
    StatsOptions Options;
    Options.Complex = true;
    Options.Q = 2;
    const Report Out = Statistics(Options, TableOf({&XRe, &XIm, &YPairs}, 3));
    Engine Reference(StatisticsPath::Reference);
    const ComplexView X{XRe.View(), XIm.View()}, Y{YRe.View(), YIm.View()};
    const CoherenceResult D = Reference.DistCoh(X, Y);
    EXPECT_EQ(ResultOf(Out, "distCohTot"), D.Tot);
    EXPECT_EQ(ResultOf(Out, "distCohRe"), D.Re);
    EXPECT_EQ(ResultOf(Out, "distCohIm"), D.Im);
    // Alpha and the scales are not set in Options, so 2, 1 and 1 must be the command's defaults.
    const CoherenceResult S = Reference.SimCoh(X, Y, 2, 1, 1);
    EXPECT_EQ(ResultOf(Out, "simCohTot"), S.Tot);
    EXPECT_EQ(ResultOf(Out, "simCohRe"), S.Re);
    EXPECT_EQ(ResultOf(Out, "simCohIm"), S.Im);
}

// The fit works for layouts that no run of the window has.
TEST(TableStatistics, FitsAnyLayout) {
    const SampleMatrix X = RandomSample(25, 2, 9), Y = RandomSample(25, 3, 10);
    StatsOptions Options;
    Options.P = 2;
    Options.Q = 3;
    Options.Analysis.Fit = true;
    const Report Out = Statistics(Options, TableOf({&X, &Y}, 1));
    // An assertion that ends the test, since Out.Fit is dereferenced below.
    ASSERT_TRUE(Out.Fit);
    Engine Reference(StatisticsPath::Reference);
    const ScaleFitSummary Fit = FitScales(Reference, RealFitSample(X.View(), Y.View()), 2);
    // The fit's R has the opposite sign of the similarity correlation that is reported.
    EXPECT_EQ(ResultOf(Out, "simCorr"), -Fit.R());
    EXPECT_EQ(ResultOf(Out, "sx"), Fit.SX);
    EXPECT_EQ(Out.Fit->CovarianceEvaluations, Fit.Covariance.Evaluations);
}

// Data in small units falls below the variance threshold and gives 0;
// standardized, it gives what the same data in larger units gives.
TEST(TableStatistics, StandardizeLiftsSmallUnitsOverTheThreshold) {
    for (const bool Complex : {false, true}) {
        // The same four columns serve both rounds: the real one reads the first two as X and Y,
        // the complex one reads all four as two pairs.
        const SampleMatrix Large = RandomSample(30, 4, 11);
        SampleMatrix Small = Large;
        for (int I = 1; I <= 30; ++I)
            for (int K = 1; K <= 4; ++K) Small(I, K) = Large(I, K) / 1000;
        StatsOptions Options;
        Options.Complex = Complex;
        const char* Measure = Complex ? "distCohTot" : "distCorr";
        EXPECT_EQ(ResultOf(Statistics(Options, TableOf({&Small}, 0)), Measure), 0);
        Options.Analysis.Standardize = true;
        const Real FromSmall = ResultOf(Statistics(Options, TableOf({&Small}, 0)), Measure);
        const Real FromLarge = ResultOf(Statistics(Options, TableOf({&Large}, 0)), Measure);
        // Without this bound two zeros would pass the comparison below.
        EXPECT_GT(FromSmall, 0.01L);
        // Dividing by 1000 rounds each cell, so the two results may differ in their last bits and
        // are not compared exactly.
        EXPECT_NEAR(FromSmall, FromLarge, 1e-15L);
    }
}

TEST(TableStatistics, TooFewColumnsForPAndQ) {
    StatsOptions Options;
    Options.File = "t.txt";
    Options.P = 2;
    Options.Q = 2;
    try {
        Statistics(Options, RandomTable(5, 3));
        ADD_FAILURE() << "three columns accepted for four";
    } catch (const TableFormatError& Error) {
        EXPECT_EQ(std::string(Error.what()), "t.txt: 3 columns, but --p 2 --q 2 needs 4");
    }
    // A complex coordinate takes two columns, so P = Q = 1 needs 2 * (1 + 1) = 4: three columns
    // are refused and four are enough.
    Options.Complex = true;
    Options.P = 1;
    Options.Q = 1;
    EXPECT_THROW(Statistics(Options, RandomTable(5, 3)), TableFormatError);
    EXPECT_NO_THROW(Statistics(Options, RandomTable(5, 4)));
}

// Dividing by the zero scale must surface as a FloatError with the division message, not as an
// infinity or NaN among the results.
TEST(TableStatistics, AZeroScaleIsAComputationError) {
    StatsOptions Options;
    Options.Analysis.SX = 0;
    try {
        Statistics(Options, RandomTable(5, 2));
        ADD_FAILURE() << "a zero scale gave a result";
    } catch (const FloatError& Error) {
        EXPECT_EQ(std::string(Error.what()), DivisionByZeroMessage);
    }
}

}  // namespace
}  // namespace parvelin
