// The dependence matrix's own parts: the adjustment of p-values and the
// clustering order against R, the references against R, and the pairs'
// analysis: each pair's rows (pairwise), and the same record for any number
// of threads or of processes sharing the pairs. That each entry is stats' own is held in the tool's tests.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "dependence/ClusterOrder.h"
#include "dependence/DependenceMatrix.h"
#include "dependence/PValueAdjustment.h"
#include "core/Cancelled.h"
#include "core/SampleView.h"
#include "run/Study.h"
#include "stats/BiasCorrected.h"
#include "stats/IndependenceTests.h"
#include "stats/LinearCorrelation.h"

namespace parvelin {
namespace {

constexpr Real Absent = std::numeric_limits<Real>::quiet_NaN();

std::vector<std::optional<Real>> Optional(const std::vector<Real>& Values) {
    std::vector<std::optional<Real>> Out;
    for (const Real V : Values) Out.push_back(std::isnan(V) ? std::nullopt : std::optional<Real>(V));
    return Out;
}

struct AdjustmentCase {
    const char* What;
    std::vector<Real> P;  // NaN: no p-value
    Adjustment Method;
    std::vector<const char*> R;  // p.adjust(P, method) printed with %.17g; "NA" for none
};

// p.adjust's values are doubles, ours 80-bit from the same operations in
// the same order: they agree to the double's rounding.
TEST(PValueAdjustment, AgreesWithRsPAdjust) {
    const std::vector<Real> Ties = {0.01L, 0.02L, 0.02L, 0.04L, 1, 0.5L, 0.03L, 0.001L};
    const AdjustmentCase Cases[] = {
        {"ties and p = 1", Ties, Adjustment::BH,
         {"0.040000000000000001", "0.040000000000000001", "0.040000000000000001", "0.05333333333333333", "1",
          "0.5714285714285714", "0.048000000000000001", "0.0080000000000000002"}},
        {"ties and p = 1", Ties, Adjustment::BY,
         {"0.10871428571428572", "0.10871428571428572", "0.10871428571428572", "0.14495238095238094", "1", "1",
          "0.13045714285714285", "0.021742857142857144"}},
        {"ties and p = 1", Ties, Adjustment::Holm,
         {"0.070000000000000007", "0.12", "0.12", "0.12", "1", "1", "0.12", "0.0080000000000000002"}},
        {"ties and p = 1", Ties, Adjustment::Bonferroni,
         {"0.080000000000000002", "0.16", "0.16", "0.32000000000000001", "1", "1", "0.23999999999999999",
          "0.0080000000000000002"}},
        {"ties and p = 1", Ties, Adjustment::None,
         {"0.01", "0.02", "0.02", "0.04", "1", "0.5", "0.03", "0.001"}},
        {"one pair", {0.3L}, Adjustment::BH, {"0.29999999999999999"}},
        {"one pair", {0.3L}, Adjustment::BY, {"0.29999999999999999"}},
        {"one pair", {0.3L}, Adjustment::Holm, {"0.29999999999999999"}},
        {"all but one 1", {1, 1, 0.2L}, Adjustment::BH, {"1", "1", "0.60000000000000009"}},
        {"all but one 1", {1, 1, 0.2L}, Adjustment::BY, {"1", "1", "1"}},
        {"all but one 1", {1, 1, 0.2L}, Adjustment::Holm, {"1", "1", "0.60000000000000009"}},
        {"a pair without p", {0.05L, Absent, 0.01L, 0.05L}, Adjustment::BH,
         {"0.050000000000000003", "NA", "0.029999999999999999", "0.050000000000000003"}},
        {"a pair without p", {0.05L, Absent, 0.01L, 0.05L}, Adjustment::BY,
         {"0.091666666666666674", "NA", "0.055", "0.091666666666666674"}},
        {"a pair without p", {0.05L, Absent, 0.01L, 0.05L}, Adjustment::Holm,
         {"0.10000000000000001", "NA", "0.029999999999999999", "0.10000000000000001"}},
        {"a pair without p", {0.05L, Absent, 0.01L, 0.05L}, Adjustment::Bonferroni,
         {"0.15000000000000002", "NA", "0.029999999999999999", "0.15000000000000002"}},
    };
    for (const AdjustmentCase& Case : Cases) {
        const std::vector<std::optional<Real>> Q = AdjustPValues(Optional(Case.P), Case.Method);
        ASSERT_EQ(Q.size(), Case.R.size());
        for (std::size_t K = 0; K < Q.size(); ++K) {
            SCOPED_TRACE(std::string(Case.What) + ", " + AdjustmentName(Case.Method) + ", p-value " +
                         std::to_string(K + 1));
            if (std::string(Case.R[K]) == "NA") {
                EXPECT_FALSE(Q[K]);
                continue;
            }
            ASSERT_TRUE(Q[K]);
            const Real Expected = std::strtold(Case.R[K], nullptr);
            EXPECT_NEAR(static_cast<double>(*Q[K]), static_cast<double>(Expected), 2e-16 * static_cast<double>(Expected));
        }
    }
}

// Tied p-values get equal q-values whatever their places.
TEST(PValueAdjustment, TiesShareTheirQValue) {
    for (const Adjustment Method : {Adjustment::BH, Adjustment::BY, Adjustment::Holm, Adjustment::Bonferroni}) {
        const std::vector<std::optional<Real>> Q =
            AdjustPValues(Optional({0.004L, 0.03L, 0.004L, 0.2L, 0.03L, 0.004L}), Method);
        EXPECT_EQ(*Q[0], *Q[2]) << AdjustmentName(Method);
        EXPECT_EQ(*Q[0], *Q[5]) << AdjustmentName(Method);
        EXPECT_EQ(*Q[1], *Q[4]) << AdjustmentName(Method);
    }
}

std::vector<Real> Square(int N, const std::vector<Real>& UpperByColumn) {
    std::vector<Real> D(static_cast<std::size_t>(N) * N, 0);
    std::size_t K = 0;
    for (int J = 1; J < N; ++J)
        for (int I = 0; I < J; ++I) D[I * N + J] = D[J * N + I] = UpperByColumn[K++];
    return D;
}

// R: set.seed(3); x <- matrix(runif(14), 7, 2); d <- dist(x);
// hclust(d, "average")$order is 2 5 6 1 7 3 4.
TEST(ClusterOrder, IsRsHclustOrder) {
    const std::vector<Real> Upper = {
        0.69930122549268425L, 0.40024537767983831L, 0.4259308792306023L,  0.26976111294641714L,
        0.48424520831020573L, 0.13200395528215794L, 0.48237452152041815L, 0.21786314028547563L,
        0.25104280549357311L, 0.27445543538535605L, 0.49772720874225312L, 0.20774366371746103L,
        0.23991076176524043L, 0.27753462206807411L, 0.029101944930338824L, 0.26621138622516L,
        0.68318641620089904L, 0.27054910136568511L, 0.20807699910252203L, 0.48031496054245981L,
        0.48032190906683897L};
    EXPECT_EQ(ClusterOrder(Square(7, Upper), 7), (std::vector<int>{1, 4, 5, 0, 6, 2, 3}));
}

// Two blocks of columns that depend within and not across come out side by
// side, whatever their places in the table.
TEST(ClusterOrder, KeepsTwoBlocksTogether) {
    const std::vector<int> Block = {0, 1, 0, 1, 1, 0};
    std::vector<Real> D(36);
    for (int I = 0; I < 6; ++I)
        for (int J = 0; J < 6; ++J) D[I * 6 + J] = I == J ? 0 : Block[I] == Block[J] ? 0.1L + 0.01L * (I + J) : 0.9L;
    const std::vector<int> Order = ClusterOrder(D, 6);
    ASSERT_EQ(Order.size(), 6u);
    for (int K = 1; K < 6; ++K) EXPECT_EQ(Block[Order[K]] != Block[Order[K - 1]], K == 3) << K;
    EXPECT_EQ(ClusterOrder({0}, 1), std::vector<int>{0});
}

TEST(LinearCorrelation, AgreesWithRsCor) {
    const std::vector<Real> X = {1, 2, 2, 3, 5, 8, 8, 8, 10}, Y = {2, 1, 4, 4, 3, 9, 7, 7, 12};
    const SampleView XV{9, 1, X.data(), 1}, YV{9, 1, Y.data(), 1};
    // cor(x, y) and cor(x, y, method = "spearman"), ties ranked by their mean.
    EXPECT_NEAR(static_cast<double>(PearsonCorrelation(XV, YV)), 0.91044691383450693, 2e-16);
    EXPECT_NEAR(static_cast<double>(SpearmanCorrelation(XV, YV)), 0.88848566654787242, 2e-16);
    const std::vector<Real> Constant(9, 4);
    const SampleView CV{9, 1, Constant.data(), 1};
    EXPECT_EQ(PearsonCorrelation(XV, CV), 0);
    EXPECT_EQ(SpearmanCorrelation(CV, YV), 0);
}

// A table of Rows rows: column 1 and 2 depend, 3 is noise, 4 depends on 1
// through its square; cells marked in Missing are NaN.
DependenceColumns Table(int Rows, int Against, const std::vector<std::pair<int, int>>& Missing = {}) {
    std::mt19937_64 Random(17);
    std::normal_distribution<double> Normal;
    DependenceColumns T;
    T.Rows = Rows;
    T.Columns = 4;
    T.Against = Against;
    const int Width = 4 + Against;
    for (int I = 0; I < Rows; ++I) {
        const Real A = Normal(Random);
        const Real Row[] = {A, A + 0.5L * Normal(Random), Normal(Random), A * A + 0.3L * Normal(Random),
                            A - 0.2L * Normal(Random), Normal(Random)};
        for (int K = 0; K < Width; ++K) T.Cells.push_back(Row[K]);
    }
    for (const auto& [Row, Column] : Missing) T.Cells[Row * Width + Column] = Absent;
    return T;
}

DependenceRecord Computed(const DependenceColumns& T, const DependenceRequest& Request, int Threads) {
    WorkerPool Pool(Threads);
    DependenceObserver Quiet;
    return ComputeDependence(T, {"a", "b", "c", "d"}, Request, Pool, Quiet);
}

void ExpectSameBits(const DependenceRecord& A, const DependenceRecord& B) {
    ASSERT_EQ(A.Pairs.size(), B.Pairs.size());
    for (std::size_t K = 0; K < A.Pairs.size(); ++K) {
        EXPECT_EQ(A.Pairs[K].X, B.Pairs[K].X);
        EXPECT_EQ(A.Pairs[K].Y, B.Pairs[K].Y);
        EXPECT_EQ(A.Pairs[K].Computed, B.Pairs[K].Computed);
        EXPECT_EQ(A.Pairs[K].N, B.Pairs[K].N);
        EXPECT_EQ(A.Pairs[K].Values, B.Pairs[K].Values) << "pair " << K;
        EXPECT_EQ(A.Pairs[K].PValues, B.Pairs[K].PValues) << "pair " << K;
        EXPECT_EQ(A.Pairs[K].QValues, B.Pairs[K].QValues) << "pair " << K;
    }
    EXPECT_EQ(A.Ranked, B.Ranked);
    EXPECT_EQ(A.Order, B.Order);
}

// The processes of a job one after the other in this one: each takes its
// contiguous share as parvelin-mpi's ranks do, the first process last, so
// that it gathers what the others left.
class SequentialProcesses : public StudyShares {
public:
    explicit SequentialProcesses(int Count) : Count(Count), Left(Count) {}
    int Process = 0;

    Range Take(long long Units) override { return {Units * Process / Count, Units * (Process + 1) / Count}; }
    std::vector<Real> Gather(const std::vector<Real>& Own) override {
        Left[Process] = Own;
        if (Process != 0) return {};
        std::vector<Real> All;
        for (const std::vector<Real>& Numbers : Left) All.insert(All.end(), Numbers.begin(), Numbers.end());
        return All;
    }

private:
    const int Count;
    std::vector<std::vector<Real>> Left;
};

// Hears of the pairs: their order and counts.
class HeardPairs : public DependenceObserver {
public:
    void PairFinished(const DependencePair& Pair, std::size_t Finished, std::size_t Pairs) override {
        Heard.push_back({Pair.X, Pair.Y, Finished, Pairs});
    }
    struct Hearing {
        int X, Y;
        std::size_t Finished, Pairs;
    };
    std::vector<Hearing> Heard;
};

// The record of the first of Count processes; the others get none.
DependenceRecord Shared(const DependenceColumns& T, const DependenceRequest& Request, int Count) {
    SequentialProcesses Processes(Count);
    WorkerPool Pool(2);
    DependenceObserver Quiet;
    for (Processes.Process = Count - 1; Processes.Process > 0; --Processes.Process)
        EXPECT_TRUE(ComputeDependence(T, {}, Request, Pool, Quiet, nullptr, &Processes).Pairs.empty());
    HeardPairs First;
    const DependenceRecord Record = ComputeDependence(T, {}, Request, Pool, First, nullptr, &Processes);
    // The first process hears of every pair once, in order.
    EXPECT_EQ(First.Heard.size(), Record.Pairs.size());
    for (std::size_t K = 0; K < First.Heard.size(); ++K) {
        EXPECT_EQ(First.Heard[K].X, Record.Pairs[K].X);
        EXPECT_EQ(First.Heard[K].Y, Record.Pairs[K].Y);
        EXPECT_EQ(First.Heard[K].Finished, K + 1);
        EXPECT_EQ(First.Heard[K].Pairs, Record.Pairs.size());
    }
    return Record;
}

// Pairs dealt over processes, pair by pair or by the columns' shares, with
// shares that split a column's pairs and processes left without a pair
// (seven of six pairs), and pairs too short to compute.
TEST(DependenceMatrix, ProcessesSharingThePairsGiveTheSameRecord) {
    DependenceRequest Request;
    Request.Measures = {DependenceMeasure::Distance, DependenceMeasure::BiasCorrected, DependenceMeasure::Pearson};
    Request.Permutations = 99;
    Request.Seed = 7;
    DependenceRequest Columnwise;
    Columnwise.Measures = {DependenceMeasure::BiasCorrected, DependenceMeasure::Spearman};
    Columnwise.Test = IndependenceTest::T;
    std::vector<std::pair<int, int>> Short;
    for (int Row = 3; Row < 40; ++Row) Short.push_back({Row, 2});
    const struct {
        const char* What;
        DependenceColumns T;
        DependenceRequest Request;
    } Cases[] = {
        {"tested pair by pair", Table(40, 0, {{3, 1}}), Request},
        {"a pair too short", Table(40, 0, Short), Columnwise},
        {"by columns", Table(40, 0), Columnwise},
        {"by columns against a group", Table(40, 1), Columnwise},
        {"against a group", Table(40, 2), Request},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.What);
        const DependenceRecord Alone = Computed(Case.T, Case.Request, 1);
        for (const int Count : {2, 3, 7}) {
            SCOPED_TRACE(Count);
            const DependenceRecord Record = Shared(Case.T, Case.Request, Count);
            ExpectSameBits(Alone, Record);
            EXPECT_EQ(Record.Skipped, Alone.Skipped);
            EXPECT_EQ(Record.PermutationSeed, Alone.PermutationSeed);
        }
    }
}

TEST(DependenceMatrix, OneAndThreeThreadsGiveTheSameRecord) {
    DependenceRequest Request;
    Request.Measures = {DependenceMeasure::Distance, DependenceMeasure::BiasCorrected, DependenceMeasure::Pearson};
    Request.Permutations = 199;
    Request.Seed = 7;
    const DependenceColumns T = Table(60, 0, {{3, 1}, {10, 2}});
    ExpectSameBits(Computed(T, Request, 1), Computed(T, Request, 3));
    DependenceRequest Tested = Request;
    Tested.Permutations = 0;
    Tested.Seed.reset();
    Tested.Test = IndependenceTest::T;
    const DependenceColumns Screening = Table(60, 2);
    Tested.Measures = {DependenceMeasure::BiasCorrected, DependenceMeasure::Similarity};
    ExpectSameBits(Computed(Screening, Tested, 1), Computed(Screening, Tested, 3));
    // The bias-corrected measure alone goes by the columns' shares.
    Tested.Measures = {DependenceMeasure::BiasCorrected, DependenceMeasure::Spearman};
    const DependenceColumns Complete = Table(60, 0), Group = Table(60, 1);
    ExpectSameBits(Computed(Complete, Tested, 1), Computed(Complete, Tested, 3));
    ExpectSameBits(Computed(Group, Tested, 1), Computed(Group, Tested, 3));
}

// Each pair takes the rows where both of its columns are present; a pair
// left with too few is reported, without values, and adjusts nothing.
TEST(DependenceMatrix, PairwiseRowsAndTheirN) {
    std::vector<std::pair<int, int>> Missing = {{0, 0}, {1, 0}, {2, 1}, {1, 3}};
    for (int Row = 3; Row < 9; ++Row) Missing.push_back({Row, 2});  // column c: 3 rows left
    DependenceRequest Request;
    Request.Measures = {DependenceMeasure::BiasCorrected, DependenceMeasure::Spearman};
    Request.Test = IndependenceTest::T;
    const DependenceRecord Record = Computed(Table(9, 0, Missing), Request, 2);
    // (a,b) (a,c) (a,d) (b,c) (b,d) (c,d)
    const int N[] = {6, 1, 7, 2, 7, 2};
    ASSERT_EQ(Record.Pairs.size(), 6u);
    for (std::size_t K = 0; K < 6; ++K) {
        EXPECT_EQ(Record.Pairs[K].N, N[K]) << K;
        EXPECT_EQ(Record.Pairs[K].Computed, N[K] >= 4) << K;
    }
    EXPECT_EQ(Record.Skipped, 3);
    // Three p-values, adjusted among themselves: Bonferroni's m is 3.
    Request.Adjust = Adjustment::Bonferroni;
    const DependenceRecord Bonferroni = Computed(Table(9, 0, Missing), Request, 1);
    for (const DependencePair& Pair : Bonferroni.Pairs) {
        if (Pair.Computed) {
            EXPECT_EQ(*Pair.QValues[0], std::min<Real>(1, 3 * *Pair.PValues[0]));
        }
    }
    // The pairs not computed rank last.
    for (std::size_t K = 3; K < 6; ++K) EXPECT_FALSE(Record.Pairs[Record.Ranked[K]].Computed);
}

TEST(DependenceMatrix, ScreeningRanksTheColumnsAgainstTheGroup) {
    DependenceRequest Request;
    Request.Measures = {DependenceMeasure::Distance};
    const DependenceRecord Record = Computed(Table(80, 1), Request, 2);
    ASSERT_EQ(Record.Pairs.size(), 4u);
    for (const DependencePair& Pair : Record.Pairs) EXPECT_EQ(Pair.Y, -1);
    // The group is column a with noise: a, b and d depend on it, c does not.
    EXPECT_EQ(Record.Order.front(), 0);
    EXPECT_EQ(Record.Order.back(), 2);
    EXPECT_EQ(MeasureMatrix(Record, 4).size(), 4u);
}

// The bias-corrected measure alone on the exact path is paired by columns,
// each column's U-centred matrix made once per block of held columns (16 of
// 2000 rows fit in the memory held): every pair is still BcDistCorr's, its
// p-value the t-test's, within a block and across two.
TEST(DependenceMatrix, ColumnSharesGiveBcDistCorrOfEachPair) {
    constexpr int Rows = 2000, Columns = 18;
    std::mt19937_64 Random(5);
    std::normal_distribution<double> Normal;
    DependenceColumns T;
    T.Rows = Rows;
    T.Columns = Columns;
    for (int I = 0; I < Rows; ++I) {
        const Real Common = Normal(Random);
        for (int K = 0; K < Columns; ++K) T.Cells.push_back(Common * (K % 3) + Normal(Random));
    }
    DependenceRequest Request;
    Request.Measures = {DependenceMeasure::BiasCorrected, DependenceMeasure::Pearson};
    Request.Test = IndependenceTest::T;
    const DependenceRecord One = Computed(T, Request, 1);
    ExpectSameBits(One, Computed(T, Request, 3));
    const auto Column = [&](int K) {
        SampleMatrix Values(Rows, 1);
        for (int I = 1; I <= Rows; ++I) Values(I, 1) = T.Cells[static_cast<std::size_t>(I - 1) * Columns + K];
        return Values;
    };
    for (const auto& [X, Y] : std::vector<std::pair<int, int>>{{0, 1}, {0, 17}, {15, 16}, {16, 17}, {3, 16}}) {
        const DependencePair* Pair = nullptr;
        for (const DependencePair& P : One.Pairs)
            if (P.X == X && P.Y == Y) Pair = &P;
        ASSERT_NE(Pair, nullptr);
        const SampleMatrix A = Column(X), B = Column(Y);
        const Real R = BcDistCorr(A.View(), B.View()).R;
        EXPECT_EQ(Pair->Values[0], R) << X << ", " << Y;
        EXPECT_EQ(*Pair->PValues[0], DistCorrTPValue(Rows, R)) << X << ", " << Y;
        EXPECT_EQ(Pair->Values[1], PearsonCorrelation(A.View(), B.View())) << X << ", " << Y;
    }
}

TEST(DependenceMatrix, CancelStopsBetweenPairs) {
    DependenceRequest Request;
    Request.Measures = {DependenceMeasure::Distance};
    std::atomic<bool> Cancel{true};
    WorkerPool Pool(2);
    DependenceObserver Quiet;
    EXPECT_THROW(ComputeDependence(Table(20, 0), {}, Request, Pool, Quiet, &Cancel), Cancelled);
}

}  // namespace
}  // namespace parvelin
