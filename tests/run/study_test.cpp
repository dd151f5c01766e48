// Power studies: the power where the answer is known, the rejection rate
// under independence, the independence of the thread count and of the
// ranks sharing the units, the unit as the very run of its seed, seeds that
// do not repeat, and cancelling.
#include "run/Study.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

#include "core/RandomGenerator.h"
#include "run/PermutationTests.h"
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
class Recorder {
public:
    virtual ~Recorder() = default;
    virtual void Progress(long long Now, long long All) {
        Done = Now;
        Total = All;
    }
    virtual void RowsFinished(const std::vector<StudyRow>& Rows) {
        Handed.insert(Handed.end(), Rows.begin(), Rows.end());
        if (CancelAfter > 0 && static_cast<int>(Handed.size()) >= CancelAfter) Cancel.store(true);
    }

    long long Done = 0;
    long long Total = 0;
    std::vector<StudyRow> Handed;
    int CancelAfter = 0;
    std::atomic<bool> Cancel{false};
};

// The study with the recorder hearing its progress and rows, stopped by its
// flag, and with Shares as the processes of a job deal its units.
StudyRecord Studied(const StudyRequest& R, WorkerPool& Pool, Recorder& Seen, StudyShares* Shares = nullptr) {
    JobShares Dealt;
    Dealt.Units = Shares;
    const JobControl Control(&Seen.Cancel, [&Seen](const JobProgress& Now) { Seen.Progress(Now.Done, Now.Total); },
                             Dealt);
    return RunStudy(R, Pool, Control, [&Seen](const std::vector<StudyRow>& Rows) { Seen.RowsFinished(Rows); });
}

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
    const StudyRecord Record = Studied(R, Pool, Seen);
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
        EXPECT_NEAR(S.Sd.value(), 0, 1e-12);
    }
    // The noise makes the values vary; the summary is that of the rows.
    const MeasureSummary& Noisy = Record.Levels[1].Measures[0];
    Real Sum = 0;
    for (int Rep = 0; Rep < 6; ++Rep) Sum += Record.Rows[static_cast<std::size_t>((6 + Rep) * 2)].Value;
    EXPECT_NEAR(Noisy.Mean, Sum / 6, 1e-15);
    EXPECT_GT(Noisy.Sd.value(), 0);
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
    const StudyRecord Record = Studied(R, Pair, Seen);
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
        const StudyRecord A = Studied(R, Single, One);
        const StudyRecord B = Studied(R, Pair, Two);
        EXPECT_TRUE(SameRows(A.Rows, B.Rows)) << "fit " << Fit;
        EXPECT_TRUE(SameRows(Two.Handed, B.Rows)) << "fit " << Fit;
        for (std::size_t L = 0; L < A.Levels.size(); ++L)
            for (std::size_t M = 0; M < 2; ++M) {
                EXPECT_TRUE(SameBits(A.Levels[L].Measures[M].Mean, B.Levels[L].Measures[M].Mean));
                EXPECT_TRUE(SameBits(A.Levels[L].Measures[M].Sd.value(), B.Levels[L].Measures[M].Sd.value()));
            }
    }
}

// An observer that takes its time (a file written per unit) is handed the
// rows outside the units' lock, while the other threads go on: it still
// hears of every row once, in unit order, one call at a time, and of the
// progress up to the whole.
TEST(Study, ASlowObserverHearsEveryRowInOrderAndTheWholeProgress) {
    class Slow : public Recorder {
    public:
        void Progress(long long Now, long long All) override {
            Counts.push_back(Now);
            Recorder::Progress(Now, All);
        }
        void RowsFinished(const std::vector<StudyRow>& Rows) override {
            if (Busy.exchange(true)) Overlapped = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            Recorder::RowsFinished(Rows);
            Busy.store(false);
        }
        std::vector<long long> Counts;
        std::atomic<bool> Busy{false};
        bool Overlapped = false;
    };
    StudyRequest R = SmallStudy(RunId::SineLine, {0, 0.5}, 15, 9);
    R.N = 16;
    WorkerPool Three(3);
    Slow Seen;
    const StudyRecord Record = Studied(R, Three, Seen);
    EXPECT_TRUE(SameRows(Seen.Handed, Record.Rows));
    EXPECT_FALSE(Seen.Overlapped);
    ASSERT_FALSE(Seen.Counts.empty());
    for (std::size_t K = 1; K < Seen.Counts.size(); ++K) EXPECT_LT(Seen.Counts[K - 1], Seen.Counts[K]);
    EXPECT_EQ(Seen.Counts.back(), 30);
    EXPECT_EQ(Seen.Total, 30);
}

// A unit is the shape's run at its noise, its generator and its test seeded
// with the unit's 64-bit seed: the same sample, the same values and
// p-values to the bit, whichever path
// the run's test takes (sorted sides for one coordinate, filtered for more,
// centred matrices for a complex map) and with the fitted scales.
TEST(Study, AUnitIsTheRunWithTheUnitsSeed) {
    struct Case {
        RunId Shape;
        bool Fit;
        std::int64_t Permutations;
    };
    const Case Cases[] = {{RunId::RandBox, false, 19},   {RunId::Paraboloid, false, 19}, {RunId::CmplxLin, false, 9},
                          {RunId::SineLine, true, 3},    {RunId::CmplxQuad, true, 3}};
    for (const Case& C : Cases) {
        StudyRequest R = SmallStudy(C.Shape, {0, 0.25L}, 1, C.Permutations);
        R.N = 64;
        R.Fit = C.Fit;
        WorkerPool Pool(2);
        Recorder Seen;
        const StudyRecord Record = Studied(R, Pool, Seen);
        // The run of the study's sample size.
        RunRow Row = RunTable[R.Shape];
        Row.N = Record.N;
        Engine E;
        const std::uint64_t Seed = UnitSeed(R.Seed, 1, 0);
        E.Generator().FixWideSeeds(Seed);
        RunInputs Inputs;
        Inputs.Text(Quantity::Noise) = "0.25";
        Inputs.WriteFile = false;
        Inputs.FitScales = C.Fit;
        RunObserver Quiet;
        const RunResult Run = RunExperiment(Row, Inputs, E, Quiet);
        AnalysisOptions Test;
        Test.Fit = C.Fit;
        Test.Permutations = C.Permutations;
        Test.PermutationSeed = Seed;
        const PermutationOutcome Tested = TestPermutations(Run.Sample, Test, E.Path(), E.Pool(), JobControl());
        const bool Complex = Row.Complex();
        const Quantity Distance = Complex ? Quantity::DistCohTot : Quantity::DistCorr;
        const Quantity Similarity = Complex ? Quantity::SimCohTot : Quantity::SimCorr;
        const auto PValueOf = [&](Quantity What) {
            for (const PValue& P : Tested.PValues)
                if (P.What == What) return P.Value;
            ADD_FAILURE() << "no p-value of " << QuantityName(What);
            return Real(-1);
        };
        const std::string Name = std::string(Row.Name) + (C.Fit ? " fitted" : "");
        EXPECT_TRUE(SameBits(Record.Rows[2].Value, Run.Result(Distance))) << Name;
        EXPECT_TRUE(SameBits(Record.Rows[3].Value, Run.Result(Similarity))) << Name;
        EXPECT_TRUE(SameBits(Record.Rows[2].PValue, PValueOf(Distance))) << Name;
        EXPECT_TRUE(SameBits(Record.Rows[3].PValue, PValueOf(Similarity))) << Name;
    }
}

// 32-bit seeds would give two of a level's 10^5 repetitions the same
// sample about once per level; the unit seeds of three such levels are all
// different, and a seed's upper half changes the sample it draws.
TEST(Study, UnitSeedsDoNotRepeatAmongAHundredThousandRepetitions) {
    std::vector<std::uint64_t> Seeds;
    for (int Level = 0; Level < 3; ++Level)
        for (int Repetition = 0; Repetition < MaxRepetitions; ++Repetition)
            Seeds.push_back(UnitSeed(20261217, Level, Repetition));
    std::sort(Seeds.begin(), Seeds.end());
    EXPECT_EQ(std::adjacent_find(Seeds.begin(), Seeds.end()), Seeds.end());

    RandomGenerator Low, High;
    Low.FixWideSeeds(Seeds[0]);
    High.FixWideSeeds(Seeds[0] ^ (std::uint64_t{1} << 63));
    Low.Randomize();
    High.Randomize();
    bool Differ = false;
    for (int K = 0; K < 4; ++K) Differ = Differ || Low.Random() != High.Random();
    EXPECT_TRUE(Differ);
}

// The ranks of a job, run one after another in this process: each takes
// its contiguous range of the units, and rank 0, run last, receives every
// rank's numbers in rank order.
class SequentialRanks : public StudyShares {
public:
    SequentialRanks(int Rank, int Ranks, std::vector<std::vector<Real>>& Sent)
        : Rank(Rank), Ranks(Ranks), Sent(Sent) {}

    Range Take(long long Units) override { return {Units * Rank / Ranks, Units * (Rank + 1) / Ranks}; }
    std::vector<Real> Gather(const std::vector<Real>& Own) override {
        Sent[static_cast<std::size_t>(Rank)] = Own;
        if (Rank != 0) return {};
        std::vector<Real> All;
        for (const std::vector<Real>& Numbers : Sent) All.insert(All.end(), Numbers.begin(), Numbers.end());
        return All;
    }

private:
    int Rank;
    int Ranks;
    std::vector<std::vector<Real>>& Sent;
};

TEST(Study, SharedOutAmongRanksGivesRankZeroTheWholeRecordInUnitOrder) {
    struct Case {
        int Levels;
        int Repetitions;
        int Ranks;
    };
    // Rank 0 without a unit (two units, three ranks); shares across levels.
    for (const Case C : {Case{1, 2, 3}, Case{3, 2, 3}, Case{1, 7, 2}}) {
        std::vector<Real> Noise;
        for (int L = 0; L < C.Levels; ++L) Noise.push_back(0.5L * L);
        StudyRequest R = SmallStudy(RunId::SineLine, Noise, C.Repetitions, 9);
        R.Measures = {StudyMeasure::Similarity, StudyMeasure::Distance};
        WorkerPool Pool(2);
        Recorder Alone;
        const StudyRecord Whole = Studied(R, Pool, Alone);
        std::vector<std::vector<Real>> Sent(static_cast<std::size_t>(C.Ranks));
        for (int Rank = C.Ranks - 1; Rank > 0; --Rank) {
            SequentialRanks Shares(Rank, C.Ranks, Sent);
            Recorder Other;
            const StudyRecord Part = Studied(R, Pool, Other, &Shares);
            EXPECT_TRUE(Part.Rows.empty() && Part.Levels.empty());
        }
        SequentialRanks Shares(0, C.Ranks, Sent);
        Recorder Lead;
        const StudyRecord Gathered = Studied(R, Pool, Lead, &Shares);
        const std::string Name = std::to_string(C.Levels * C.Repetitions) + " units, " + std::to_string(C.Ranks) + " ranks";
        EXPECT_TRUE(SameRows(Gathered.Rows, Whole.Rows)) << Name;
        EXPECT_TRUE(SameRows(Lead.Handed, Whole.Rows)) << Name;
        EXPECT_EQ(Lead.Total, C.Levels * C.Repetitions / C.Ranks) << Name;
        ASSERT_EQ(Gathered.Levels.size(), Whole.Levels.size());
        for (std::size_t L = 0; L < Whole.Levels.size(); ++L)
            for (std::size_t M = 0; M < 2; ++M) {
                EXPECT_TRUE(SameBits(Gathered.Levels[L].Measures[M].Mean, Whole.Levels[L].Measures[M].Mean)) << Name;
                EXPECT_EQ(Gathered.Levels[L].Measures[M].Rejections, Whole.Levels[L].Measures[M].Rejections) << Name;
            }
    }
}

TEST(Study, CancelledKeepsTheRowsHandedOnAndRaises) {
    StudyRequest R = SmallStudy(RunId::SineLine, {0, 0.5, 1}, 20, 19);
    WorkerPool Pair(2);
    Recorder Seen;
    Seen.CancelAfter = 4;
    EXPECT_THROW(Studied(R, Pair, Seen), Cancelled);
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
        EXPECT_THROW(Studied(R, Pool, Seen), std::invalid_argument);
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
