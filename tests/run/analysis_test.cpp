#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "run/Analysis.h"
#include "engine/Engine.h"

namespace parvelin {
namespace {

RunSample RealSample(int N, int P) {
    RunSample Sample;
    Sample.X = SampleMatrix(N, P);
    Sample.Y = SampleMatrix(N, 1);
    for (int I = 1; I <= N; ++I) {
        for (int K = 1; K <= P; ++K) Sample.X(I, K) = static_cast<Real>((I * (K + 2)) % 7) / 3;
        Sample.Y(I, 1) = Sample.X(I, 1) * Sample.X(I, 1) + static_cast<Real>(I % 3) / 5;
    }
    return Sample;
}

class Heard : public RunObserver {
public:
    void ResultComputed(Quantity What, Real) override { Results.push_back(What); }
    void SampleMade(const RunSample&) override { ++Samples; }
    std::vector<Quantity> Results;
    int Samples = 0;
};

// The record says how the engine computed each measure it was asked for,
// and the observer hears of each result as it is added.
TEST(AnalyzeSample, RecordsWhatWasComputedAndHow) {
    struct Case {
        StatisticsPath Path;
        int P;
        bool Similarity;
        StatisticMethod Distance;
    };
    const Case Cases[] = {{StatisticsPath::Fast, 1, true, StatisticMethod::Exact},
                          {StatisticsPath::Large, 1, false, StatisticMethod::Sorted},
                          {StatisticsPath::Large, 2, true, StatisticMethod::Streamed}};
    for (const Case& C : Cases) {
        const RunSample Sample = RealSample(40, C.P);
        AnalysisOptions Options;
        Options.Similarity = C.Similarity;
        Engine E(C.Path);
        Heard Observer;
        const AnalysisRecord Record = AnalyzeSample(Sample, Options, E, JobControl(), Observer);
        ASSERT_TRUE(Record.DistanceMethod);
        EXPECT_EQ(*Record.DistanceMethod, C.Distance);
        EXPECT_EQ(Record.SimilarityMethod.has_value(), C.Similarity);
        if (C.Similarity) {
            EXPECT_EQ(*Record.SimilarityMethod,
                      C.Path == StatisticsPath::Large ? StatisticMethod::Streamed : StatisticMethod::Exact);
        }
        EXPECT_EQ(Observer.Samples, 1);
        ASSERT_EQ(Observer.Results.size(), Record.Results.size());
        for (std::size_t K = 0; K < Record.Results.size(); ++K) EXPECT_EQ(Observer.Results[K], Record.Results[K].What);
    }
    EXPECT_EQ(AnalysisPath(MaxN), StatisticsPath::Fast);
    EXPECT_EQ(AnalysisPath(MaxN + 1), StatisticsPath::Large);
}

// R* and the partial measure sort on the large path only when every sample
// they read has one coordinate (the partial one reads Z too).
TEST(AnalyzeSample, RecordsHowTheUStatisticsWereComputed) {
    const struct {
        StatisticsPath Path;
        int XP, ZP;
        StatisticMethod BiasCorrected, Partial;
    } Cases[] = {{StatisticsPath::Fast, 2, 1, StatisticMethod::Exact, StatisticMethod::Exact},
                 {StatisticsPath::Large, 1, 1, StatisticMethod::Sorted, StatisticMethod::Sorted},
                 {StatisticsPath::Large, 1, 2, StatisticMethod::Sorted, StatisticMethod::Streamed},
                 {StatisticsPath::Large, 2, 1, StatisticMethod::Streamed, StatisticMethod::Streamed}};
    for (const auto& C : Cases) {
        RunSample Sample = RealSample(40, C.XP);
        Sample.Z = RealSample(40, C.ZP).X;
        AnalysisOptions Options;
        Options.Distance = Options.Similarity = false;
        Options.BiasCorrected = Options.Partial = true;
        Engine E(C.Path);
        const AnalysisRecord Record = AnalyzeSample(Sample, Options, E);
        EXPECT_FALSE(Record.DistanceMethod || Record.SimilarityMethod);
        ASSERT_TRUE(Record.BiasCorrectedMethod && Record.PartialMethod);
        EXPECT_EQ(*Record.BiasCorrectedMethod, C.BiasCorrected);
        EXPECT_EQ(*Record.PartialMethod, C.Partial);
    }
}

// Up to the window's largest sample the analysis gives the window's bits;
// a permutation test adds a p-value per measure with its count.
TEST(AnalyzeSample, GivesTheWindowsBitsAndThePermutationCounts) {
    const RunSample Sample = RealSample(30, 1);
    AnalysisOptions Options;
    Options.Alpha = 1.5L;
    Options.SX = 0.5L;
    Options.Permutations = 19;
    Options.PermutationSeed = 3;
    Engine E;
    const AnalysisRecord Record = AnalyzeSample(Sample, Options, E);
    Engine Reference(StatisticsPath::Reference);
    ASSERT_EQ(Record.Results.size(), 2u);
    EXPECT_EQ(Record.Results[0].Value, Reference.DistCorr(Sample.X.View(), Sample.Y.View()).R);
    EXPECT_EQ(Record.Results[1].Value, Reference.SimCorr(Sample.X.View(), Sample.Y.View(), 1.5L, 0.5L, 1).R);
    ASSERT_TRUE(Record.Permutations);
    EXPECT_EQ(Record.Permutations->Seed, 3u);
    ASSERT_EQ(Record.Permutations->PValues.size(), 2u);
    for (const PValue& P : Record.Permutations->PValues)
        EXPECT_EQ(P.Value, static_cast<Real>(1 + P.AtLeastObserved) / 20);
}

// A sample with a weak dependence of Y on X, given Z, on a continuous scale.
RunSample UnitsSample(int N, int P, unsigned Seed) {
    RunSample Sample;
    Sample.X = SampleMatrix(N, P);
    Sample.Y = SampleMatrix(N, 1);
    Sample.Z = SampleMatrix(N, 1);
    for (int I = 1; I <= N; ++I) {
        for (int K = 1; K <= P; ++K) Sample.X(I, K) = std::sin(static_cast<Real>(I * (K + Seed)) * 1.7L);
        Sample.Z(I, 1) = std::cos(static_cast<Real>(I * Seed) * 0.9L);
        Sample.Y(I, 1) = Sample.X(I, 1) * Sample.X(I, 1) + Sample.Z(I, 1) + std::sin(static_cast<Real>(I) * 5.3L);
    }
    return Sample;
}

void Scale(SampleMatrix& M, Real Factor) {
    for (int I = 1; I <= M.N(); ++I)
        for (int K = 1; K <= M.P(); ++K) M(I, K) *= Factor;
}

// R*, the partial measure and their t, chi-square and permutation tests do
// not depend on the units: X and Z times any factor give the values of the
// sample as it is to rounding, and the same permutation counts, on stored
// matrices and on the large paths (sorted with one coordinate, streamed with
// two), where an absolute guard would make small units 0.
TEST(AnalyzeSample, TheUMeasuresAndTheirTestsAreTheSameInAnyUnits) {
    const Real Factors[] = {1e-8L, 1e-5L, 1e-3L, 1e3L, 1e5L, 1e8L};
    const struct {
        const char* Name;
        StatisticsPath Path;
        int P;
    } Paths[] = {{"stored", StatisticsPath::Fast, 1},
                 {"stored, two coordinates", StatisticsPath::Fast, 2},
                 {"sorted", StatisticsPath::Large, 1},
                 {"streamed", StatisticsPath::Large, 2}};
    for (const auto& Path : Paths)
        for (const unsigned Seed : {2u, 5u})
            for (const IndependenceTest Test : {IndependenceTest::Permutation, IndependenceTest::T,
                                                IndependenceTest::ChiSquare}) {
                AnalysisOptions Options;
                Options.Distance = Options.Similarity = false;
                Options.BiasCorrected = Options.Partial = true;
                Options.Test = Test;
                Options.Permutations = Test == IndependenceTest::Permutation ? 99 : 0;
                Options.PermutationSeed = 7;
                Engine E(Path.Path);
                const AnalysisRecord Units = AnalyzeSample(UnitsSample(30, Path.P, Seed), Options, E);
                ASSERT_EQ(Units.Results.size(), 2u);
                EXPECT_GT(std::fabs(Units.Results[0].Value), 1e-3L) << Path.Name;
                EXPECT_GT(std::fabs(Units.Results[1].Value), 1e-3L) << Path.Name;
                for (const Real Factor : Factors) {
                    RunSample Scaled = UnitsSample(30, Path.P, Seed);
                    Scale(Scaled.X, Factor);
                    Scale(Scaled.Z, 1 / Factor);
                    const AnalysisRecord Record = AnalyzeSample(std::move(Scaled), Options, E);
                    const std::string Case = std::string(Path.Name) + ", factor " + std::to_string(double(Factor));
                    ASSERT_EQ(Record.Results.size(), 2u) << Case;
                    for (int K = 0; K < 2; ++K)
                        EXPECT_NEAR(double(Record.Results[K].Value), double(Units.Results[K].Value),
                                    1e-14 * std::fabs(double(Units.Results[K].Value)))
                            << Case;
                    EXPECT_TRUE(Record.Guarded.empty()) << Case;
                    if (Test == IndependenceTest::Permutation) {
                        ASSERT_TRUE(Record.Permutations) << Case;
                        for (std::size_t K = 0; K < Units.Permutations->PValues.size(); ++K)
                            EXPECT_EQ(Record.Permutations->PValues[K].AtLeastObserved,
                                      Units.Permutations->PValues[K].AtLeastObserved)
                                << Case;
                    } else {
                        ASSERT_TRUE(Record.TestPValue) << Case;
                        EXPECT_NEAR(double(Record.TestPValue->Value), double(Units.TestPValue->Value),
                                    1e-12 * double(Units.TestPValue->Value))
                            << Case;
                    }
                }
            }
}

// A side that is truly constant still makes R* and the partial measure 0,
// in any units; it is not the guard's doing, so nothing is noted.
TEST(AnalyzeSample, AConstantSideStillGivesZero) {
    for (const StatisticsPath Path : {StatisticsPath::Fast, StatisticsPath::Large})
        for (const Real Value : {0.0L, 1e-30L, 3.0L, 1e30L}) {
            RunSample Sample = UnitsSample(20, 1, 3);
            for (int I = 1; I <= 20; ++I) Sample.X(I, 1) = Value;
            AnalysisOptions Options;
            Options.Distance = Options.Similarity = false;
            Options.BiasCorrected = Options.Partial = true;
            Options.Test = IndependenceTest::T;
            Engine E(Path);
            const AnalysisRecord Record = AnalyzeSample(std::move(Sample), Options, E);
            EXPECT_EQ(Record.Results[0].Value, 0);
            EXPECT_EQ(Record.Results[1].Value, 0);
            EXPECT_TRUE(Record.Guarded.empty());
        }
}

// Only the sorted tests, of the real distance correlation and R* with one
// coordinate a side, take more rows than the stored matrices: every other
// test beyond them is refused, a sample within them or no test at all not.
TEST(PermutationTestTooLarge, RefusesOnlyTestsOnStoredMatricesBeyondTheirRows) {
    const auto Measures = [](bool Distance, bool BiasCorrected, bool Partial, bool Similarity, bool Fit = false) {
        AnalysisOptions O;
        O.Distance = Distance;
        O.BiasCorrected = BiasCorrected;
        O.Partial = Partial;
        O.Similarity = Similarity;
        O.Fit = Fit;
        O.Permutations = 9;
        return O;
    };
    const int Beyond = MaxPermutationRows + 1;
    AnalysisOptions NoTest = Measures(true, false, false, true);
    NoTest.Permutations = 0;
    const struct {
        const char* Name;
        AnalysisOptions Options;
        SampleDimensions Sample;
        bool TooLarge;
    } Cases[] = {
        {"distance", Measures(true, false, false, false), {Beyond, 1, 1, false}, false},
        {"bias-corrected", Measures(false, true, false, false), {Beyond, 1, 1, false}, false},
        {"distance and bias-corrected", Measures(true, true, false, false), {Beyond, 1, 1, false}, false},
        {"distance, two coordinates of X", Measures(true, false, false, false), {Beyond, 2, 1, false}, true},
        {"bias-corrected, two coordinates of Y", Measures(false, true, false, false), {Beyond, 1, 2, false}, true},
        {"partial", Measures(false, false, true, false), {Beyond, 1, 1, false}, true},
        {"similarity", Measures(false, false, false, true), {Beyond, 1, 1, false}, true},
        {"fitted similarity", Measures(false, false, false, true, true), {Beyond, 1, 1, false}, true},
        {"distance and similarity", Measures(true, false, false, true), {Beyond, 1, 1, false}, true},
        {"complex distance", Measures(true, false, false, false), {Beyond, 1, 1, true}, true},
        {"similarity within the rows", Measures(false, false, false, true), {MaxPermutationRows, 3, 2, true}, false},
        {"no test", NoTest, {Beyond, 2, 2, false}, false},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(PermutationTestTooLarge(Case.Options, Case.Sample), Case.TooLarge) << Case.Name;
}

}  // namespace
}  // namespace parvelin
