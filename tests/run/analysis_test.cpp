#include <gtest/gtest.h>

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

class Heard : public AnalysisObserver {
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
        const AnalysisRecord Record = AnalyzeSample(Sample, Options, E, Observer);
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
        AnalysisObserver Quiet;
        const AnalysisRecord Record = AnalyzeSample(Sample, Options, E, Quiet);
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
    AnalysisObserver Quiet;
    const AnalysisRecord Record = AnalyzeSample(Sample, Options, E, Quiet);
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
