// Power studies: the power where the answer is known, the rejection rate
// under independence, the independence of the thread count, the unit as
// the very run of its seed, and cancelling.
#include "run/Study.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "run/Run.h"
#include "run/UnitSeed.h"

namespace parvelin {
namespace {

int ShapeIndex(RunId Id) { return static_cast<int>(Id); }

StudyRequest SmallStudy(RunId Shape, std::vector<Real> Noise, int Repetitions, std::int64_t Permutations) {
    StudyRequest R;
    R.Shape = ShapeIndex(Shape);
    R.N = 30;
    R.Noise = std::move(Noise);
    R.Repetitions = Repetitions;
    R.Permutations = Permutations;
    R.Seed = 20261217;
    return R;
}

// Keeps what the study hands on; may cancel it once enough rows came.
class Recorder : public StudyObserver {
public:
    void Progress(long long Now, long long All) override {
        Done = Now;
        Total = All;
    }
    void RowsFinished(const std::vector<StudyRow>& Rows) override {
        Handed.insert(Handed.end(), Rows.begin(), Rows.end());
        if (CancelAfter > 0 && static_cast<int>(Handed.size()) >= CancelAfter) Cancel.store(true);
    }

    long long Done = 0;
    long long Total = 0;
    std::vector<StudyRow> Handed;
    int CancelAfter = 0;
    std::atomic<bool> Cancel{false};
};

bool SameBits(Real A, Real B) { return std::memcmp(&A, &B, 10) == 0; }

bool SameRows(const std::vector<StudyRow>& A, const std::vector<StudyRow>& B) {
    if (A.size() != B.size()) return false;
    for (std::size_t K = 0; K < A.size(); ++K)
        if (A[K].Level != B[K].Level || A[K].Repetition != B[K].Repetition || A[K].Measure != B[K].Measure ||
            !SameBits(A[K].Value, B[K].Value) || !SameBits(A[K].PValue, B[K].PValue))
            return false;
    return true;
}

TEST(Study, DetectsTheNoiselessLineEveryTimeAndSummarisesEachLevel) {
    StudyRequest R = SmallStudy(RunId::Line, {0, 0.5}, 6, 19);
    WorkerPool Pool(2);
    Recorder Seen;
    const StudyRecord Record = RunStudy(R, Pool, Seen);
    ASSERT_EQ(Record.MeasureNames, (std::vector<std::string>{"distCorr", "simCorr"}));
    ASSERT_EQ(Record.Levels.size(), 2u);
    EXPECT_EQ(Record.N, 30);
    EXPECT_EQ(Seen.Done, 12);
    EXPECT_EQ(Seen.Total, 12);
    for (const MeasureSummary& S : Record.Levels[0].Measures) {
        // The smallest attainable p-value, 1/20, is the significance itself.
        EXPECT_EQ(S.Rejections, 6);
        EXPECT_EQ(S.Power, 1);
        EXPECT_EQ(S.Interval.High, 1);
        EXPECT_NEAR(S.Interval.Low, 0.6096, 1e-4);
        EXPECT_NEAR(S.Mean, 1, 1e-12);
        EXPECT_NEAR(S.Sd, 0, 1e-12);
    }
    // The noise makes the values vary; the summary is that of the rows.
    const MeasureSummary& Noisy = Record.Levels[1].Measures[0];
    Real Sum = 0;
    for (int Rep = 0; Rep < 6; ++Rep) Sum += Record.Rows[static_cast<std::size_t>((6 + Rep) * 2)].Value;
    EXPECT_NEAR(Noisy.Mean, Sum / 6, 1e-15);
    EXPECT_GT(Noisy.Sd, 0);
    EXPECT_LT(Noisy.Mean, 1);
}

// Under independence every p-value is uniform on the attainable levels, so
// the rejections are binomial(R, α): 10 expected of 200 at α = 0.05, with
// a standard deviation of 3.1. The bounds hold with probability 0.999.
TEST(Study, RejectsTheRandomBoxAtTheSignificanceLevel) {
    StudyRequest R = SmallStudy(RunId::RandBox, {0}, 200, 19);
    R.N = 20;
    WorkerPool Pair(2);
    Recorder Seen;
    const StudyRecord Record = RunStudy(R, Pair, Seen);
    for (const MeasureSummary& S : Record.Levels[0].Measures) {
        EXPECT_GE(S.Rejections, 2);
        EXPECT_LE(S.Rejections, 21);
        EXPECT_LE(S.Interval.Low, 0.05);
        EXPECT_GE(S.Interval.High, 0.05);
    }
}

TEST(Study, GivesTheSameBitsWithOneAndWithTwoThreadsAndHandsRowsOnInOrder) {
    for (bool Fit : {false, true}) {
        StudyRequest R = SmallStudy(RunId::CmplxQuad, {0.5, 2}, 3, 9);
        R.N = 16;
        R.Fit = Fit;
        Recorder One, Two;
        WorkerPool Single(1), Pair(2);
        const StudyRecord A = RunStudy(R, Single, One);
        const StudyRecord B = RunStudy(R, Pair, Two);
        EXPECT_TRUE(SameRows(A.Rows, B.Rows)) << "fit " << Fit;
        EXPECT_TRUE(SameRows(Two.Handed, B.Rows)) << "fit " << Fit;
        for (std::size_t L = 0; L < A.Levels.size(); ++L)
            for (std::size_t M = 0; M < 2; ++M) {
                EXPECT_TRUE(SameBits(A.Levels[L].Measures[M].Mean, B.Levels[L].Measures[M].Mean));
                EXPECT_TRUE(SameBits(A.Levels[L].Measures[M].Sd, B.Levels[L].Measures[M].Sd));
            }
    }
}

// A unit is the run of the shape at its noise with the unit's seed: the
// same sample, the same values to the bit.
TEST(Study, AUnitIsTheRunWithTheUnitsSeed) {
    for (RunId Shape : {RunId::RandBox, RunId::CmplxLin}) {
        StudyRequest R = SmallStudy(Shape, {0, 0.25L}, 1, 1);
        R.N = 0;
        WorkerPool Pool(2);
        Recorder Seen;
        const StudyRecord Record = RunStudy(R, Pool, Seen);
        const RunRow& Row = RunTable[R.Shape];
        EXPECT_EQ(Record.N, Row.N);
        Engine E;
        E.Generator().FixSeeds(UnitSeed(R.Seed, 1, 0));
        RunInputs Inputs;
        Inputs.Text(Quantity::Noise) = "0.25";
        Inputs.WriteFile = false;
        RunObserver Quiet;
        const RunResult Run = RunExperiment(Row, Inputs, E, Quiet);
        const bool Complex = Row.Complex();
        EXPECT_TRUE(SameBits(Record.Rows[2].Value, Run.Result(Complex ? Quantity::DistCohTot : Quantity::DistCorr)));
        EXPECT_TRUE(SameBits(Record.Rows[3].Value, Run.Result(Complex ? Quantity::SimCohTot : Quantity::SimCorr)));
    }
}

TEST(Study, CancelledKeepsTheRowsHandedOnAndRaises) {
    StudyRequest R = SmallStudy(RunId::SineLine, {0, 0.5, 1}, 20, 19);
    WorkerPool Pair(2);
    Recorder Seen;
    Seen.CancelAfter = 4;
    EXPECT_THROW(RunStudy(R, Pair, Seen, &Seen.Cancel), StudyCancelled);
    ASSERT_GE(Seen.Handed.size(), 4u);
    EXPECT_LT(Seen.Handed.size(), 120u);
    for (std::size_t K = 0; K < Seen.Handed.size(); ++K) {
        EXPECT_EQ(Seen.Handed[K].Repetition, static_cast<int>(K / 2 % 20));
        EXPECT_EQ(Seen.Handed[K].Measure, static_cast<int>(K % 2));
    }
}

TEST(Study, SampleSizeOfEachShape) {
    struct Case {
        RunId Shape;
        int Asked;
        int Taken;
    };
    const Case Cases[] = {
        {RunId::Line, 0, 1000},          {RunId::Line, 37, 37},          {RunId::XShape, 0, 2000},
        {RunId::XShape, 999, 998},       {RunId::Paraboloid, 0, 900},    {RunId::Paraboloid, 1000, 1024},
        {RunId::Paraboloid, 2000, 1936}, {RunId::CmplxLog, 10, 9},       {RunId::CmplxSqrt, 4, 4},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(StudyN(RunRowOf(C.Shape), C.Asked), C.Taken) << RunRowOf(C.Shape).Name << " " << C.Asked;
}

TEST(Study, RefusesAFaultyRequestBeforeAnyUnit) {
    const auto Faulty = [](void (*Change)(StudyRequest&)) {
        StudyRequest R = SmallStudy(RunId::Line, {0}, 2, 9);
        Change(R);
        WorkerPool Pool(1);
        Recorder Seen;
        EXPECT_THROW(RunStudy(R, Pool, Seen), std::invalid_argument);
        EXPECT_EQ(Seen.Done, 0);
    };
    Faulty([](StudyRequest& R) { R.Noise.clear(); });
    Faulty([](StudyRequest& R) { R.Noise = {-0.5}; });
    Faulty([](StudyRequest& R) { R.Repetitions = 0; });
    Faulty([](StudyRequest& R) { R.Permutations = 0; });
    Faulty([](StudyRequest& R) { R.N = 3; });
    Faulty([](StudyRequest& R) { R.Significance = 1; });
    Faulty([](StudyRequest& R) { R.Measures.clear(); });
    Faulty([](StudyRequest& R) { R.Repetitions = static_cast<int>(MaxStudyUnits); });
}

}  // namespace
}  // namespace parvelin
