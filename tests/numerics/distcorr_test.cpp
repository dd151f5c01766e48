/*
 * Checks real distance correlation from the bottom up: pairwise distances, double centring, the
 * variance guard and the final coefficient. Data2Dist fills the leading block of a fixed-size
 * matrix, LeadingBlock hands that block over as a SquareMatrix, SzekelyDoubleCenter centres it in
 * place, and VarCoVar forms the moments from two centred matrices. The worked examples run through
 * both DistCorr and the engine's reference path. The matrices X, Y and A belong to the fixture,
 * and each test fills the part it uses.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/FloatErrors.h"
#include "core/uVecMat.h"
#include "engine/Engine.h"
#include "stats/Centring.h"
#include "stats/uDistCorrMath.h"
#include "tests/support/FloatErrorCases.h"
#include "tests/support/LeadingBlock.h"
#include "tests/support/NearValues.h"
#include "tests/support/SampleMatrices.h"
#include "tests/support/SampleFill.h"

namespace parvelin {
namespace {

// The suites are named after the functions they test, which their own names
// would hide.
using DistCorrFunction = SampleMatrices;
using Data2DistFunction = SampleMatrices;
using DistanceMatrices = SampleMatrices;
using SzekelyDoubleCenterFunction = SampleMatrices;

// Corr is XY / sqrt(XX · YY), with no further root taken, or 0 when the guard has zeroed the
// variances. For the three-point parabola that is 8 / sqrt(40 · 16) = 1 / sqrt(10).
struct Example {
    const char* Name;
    std::vector<Real> XValues;
    std::vector<Real> YValues;
    Real XY, XX, YY;  // after the guard
    Real Corr;
};

TEST_F(DistCorrFunction, WorkedExamples) {
    // Two points at distance d have variance d²/4. A distance of 0.006 gives 9e-6, below the
    // threshold, and 0.007 gives 1.225e-5, above it. In the first case the guard also zeroes YY,
    // which would be 0.25, while XY keeps its 0.0015. Constant Y likewise takes the variance of X
    // down with it.
    const Example Examples[] = {
        {"linear, Y = 2X + 1", {1, 2, 3, 4, 5}, {3, 5, 7, 9, 11}, 2.432L, 1.216L, 4.864L, 1},
        {"two points", {0, 1}, {0, 5}, 1.25L, 0.25L, 6.25L, 1},
        {"two points below the threshold", {0, 0.006L}, {0, 1}, 0.0015L, 0, 0, 0},
        {"two points above the threshold", {0, 0.007L}, {0, 1}, 0.00175L, 1.225e-5L, 0.25L, 1},
        {"one observation", {3}, {7}, 0, 0, 0, 0},
        {"constant Y", {1, 2, 3, 4}, {2, 2, 2, 2}, 0, 0, 0, 0},
        {"three-point parabola", {-1, 0, 1}, {1, 0, 1}, 8.0L / 81, 40.0L / 81, 16.0L / 81,
         1 / std::sqrt(10.0L)},
        {"increasing parabola", {1, 2, 3, 4}, {1, 4, 9, 16}, 65.0L / 16, 13.0L / 16, 341.0L / 16,
         65 / std::sqrt(4433.0L)},
        {"five-point parabola", {-2, -1, 0, 1, 2}, {4, 1, 0, 1, 4}, 0.448L, 1.216L, 2.3296L,
         0.2661770133372711009742573204L},
        {"factorial design", {0, 1, 0, 1}, {0, 0, 1, 1}, 0, 0.25L, 0.25L, 0},
    };
    for (const Example& E : Examples) {
        const int N = static_cast<int>(E.XValues.size());
        FillColumn(X, 1, E.XValues);
        FillColumn(Y, 1, E.YValues);
        ExpectClose(E.Corr, DistCorr(N, 1, 1, X, Y), std::string(E.Name) + ", DistCorr");

        // DistCorr returns only the coefficient; the engine's result also exposes the moments, so
        // a wrong one cannot hide behind a correct ratio.
        const CorrelationResult R = Engine(StatisticsPath::Reference).DistCorr(ViewOf(N, 1, X), ViewOf(N, 1, Y));
        ExpectClose(E.Corr, R.R, std::string(E.Name) + ", R");
        ExpectClose(E.XY, R.XY, std::string(E.Name) + ", XY");
        ExpectClose(E.XX, R.XX, std::string(E.Name) + ", XX");
        ExpectClose(E.YY, R.YY, std::string(E.Name) + ", YY");
    }
}

TEST_F(DistCorrFunction, UsesExactlyTheNamedColumns) {
    // Y's two used columns are 3X and 4X, so its distances are 5|ΔX|; the
    // third column would destroy the linear relation if it were read.
    FillColumn(X, 1, {0, 1, 3, 7});
    // P = 1 leaves this column out; its 1e300 would swamp the distances of X if it were read.
    FillColumn(X, 2, {1e300L, -5, 2, 8});
    FillColumn(Y, 1, {0, 3, 9, 21});
    FillColumn(Y, 2, {0, 4, 12, 28});
    FillColumn(Y, 3, {9, -1e300L, 4, 0});
    ExpectClose(1, DistCorr(4, 1, 2, X, Y), "P = 1, Q = 2");
}

TEST_F(Data2DistFunction, EuclideanOverColumnsOneToP) {
    // The rows are (0, 0, 0), (1, 2, 2) and (3, 4, 12). Rows 2 and 3 differ by (2, 2, 10), hence
    // sqrt(4 + 4 + 100).
    FillColumn(X, 1, {0, 1, 3});
    FillColumn(X, 2, {0, 2, 4});
    FillColumn(X, 3, {0, 2, 12});
    FillColumn(X, 4, {1e100L, -1e100L, 5});  // beyond P: must not count
    Data2Dist(3, 3, X, A);
    EXPECT_EQ(A[1][2], 3);
    EXPECT_EQ(A[1][3], 13);
    EXPECT_EQ(A[2][3], std::sqrt(108.0L));
    for (int I = 1; I <= 3; ++I) {
        EXPECT_EQ(A[I][I], 0) << I;
        for (int J = 1; J <= 3; ++J) EXPECT_EQ(A[I][J], A[J][I]) << I << "," << J;
    }
}

TEST_F(DistanceMatrices, OnlyTheLeadingBlockIsWritten) {
    const Real NaN = std::numeric_limits<Real>::quiet_NaN();
    // NaN marks the entries that no call has written; the sixth row and column must still hold it
    // at the end.
    for (int I = 1; I <= 6; ++I)
        for (int J = 1; J <= 6; ++J) A[I][J] = NaN;
    FillColumn(X, 1, {10, 20, 30, 40, 50});
    Data2Dist(5, 1, X, A);
    // The smaller second sample may replace only the 3×3 block. Entries outside it keep the first
    // sample's distances, such as 40 − 10 = 30 in row 1, column 4.
    FillColumn(X, 1, {0, 1, 3});
    Data2Dist(3, 1, X, A);
    EXPECT_EQ(A[1][3], 3);
    EXPECT_EQ(A[3][2], 2);
    EXPECT_EQ(A[1][4], 30);
    EXPECT_EQ(A[5][3], 20);
    EXPECT_EQ(A[4][4], 0);
    EXPECT_TRUE(std::isnan(A[6][1]));
    EXPECT_TRUE(std::isnan(A[1][6]));
}

TEST_F(SzekelyDoubleCenterFunction, ThreePointExample) {
    FillColumn(X, 1, {-1, 0, 1});
    Data2Dist(3, 1, X, A);
    SquareMatrix<Real> D = LeadingBlock(3, A);
    SzekelyDoubleCenter(D);
    // Ninths: the distances have row means 1, 2/3, 1 and grand mean 8/9. Each entry loses its row
    // and column mean and gains the grand mean, so entry (1, 1) is 0 − 1 − 1 + 8/9 = −10/9.
    const Real Expected[3][3] = {{-10, 2, 8}, {2, -4, 2}, {8, 2, -10}};
    for (int I = 1; I <= 3; ++I)
        for (int J = 1; J <= 3; ++J)
            ExpectClose(Expected[I - 1][J - 1] / 9, D(I, J),
                        "entry " + std::to_string(I) + "," + std::to_string(J));
}

TEST_F(SzekelyDoubleCenterFunction, RowAndColumnMeansAreKeptApart) {
    // Not a distance matrix: row and column means differ, so swapping them
    // or taking them from a partly centred matrix changes the result.
    SquareMatrix<Real> D;
    // The row means are 1.5 and 4, the column means 2 and 3.5, the grand mean 2.75. Entry (1, 2)
    // becomes 2 − 1.5 − 3.5 + 2.75 = −0.25. These numbers are all exact in binary, so the results
    // are compared without a tolerance.
    D.Resize(2);
    D(1, 1) = 1;
    D(1, 2) = 2;
    D(2, 1) = 3;
    D(2, 2) = 5;
    SzekelyDoubleCenter(D);
    EXPECT_EQ(D(1, 1), 0.25L);
    EXPECT_EQ(D(1, 2), -0.25L);
    EXPECT_EQ(D(2, 1), -0.25L);
    EXPECT_EQ(D(2, 2), 0.25L);
}

TEST_F(SzekelyDoubleCenterFunction, RowsAndColumnsSumToZero) {
    const int N = 300;
    for (int I = 1; I <= N; ++I) {
        X[I][1] = std::sin(0.37L * I);
        X[I][2] = std::cos(1.3L * I) * I / N;
    }
    Data2Dist(N, 2, X, A);
    SquareMatrix<Real> D = LeadingBlock(N, A);
    SzekelyDoubleCenter(D);
    for (int I = 1; I <= N; ++I) {
        Real Row = 0, Column = 0, Scale = 0;
        for (int J = 1; J <= N; ++J) {
            Row += D(I, J);
            Column += D(J, I);
            Scale += std::fabs(D(I, J));
        }
        EXPECT_LE(std::fabs(Row), 1e-16L * Scale) << "row " << I;
        EXPECT_LE(std::fabs(Column), 1e-16L * Scale) << "column " << I;
    }
}

TEST(VarCoVar, AVarianceEqualToTheThresholdPasses) {
    // With N = 1 each variance is the square of the single entry.
    const Real AtThreshold = std::sqrt(EPS);
    // The root is rounded, so its square need not return to EPS. If it did not, the checks below
    // would no longer test the boundary, hence the assertion that stops here.
    ASSERT_EQ(AtThreshold * AtThreshold, EPS);
    const Real Below = std::nextafter(AtThreshold, Real(0));
    ASSERT_LT(Below * Below, EPS);

    SquareMatrix<Real> DA, DB;
    DA.Resize(1);
    DB.Resize(1);
    // Set directly, because centring a 1×1 matrix would leave only 0.
    DA(1, 1) = AtThreshold;
    DB(1, 1) = AtThreshold;
    Moments M = VarCoVar(DA, DB);
    // Equality survives, so the guard must compare with a strict less-than.
    EXPECT_EQ(M.XX, EPS);
    EXPECT_EQ(M.YY, EPS);

    // One variance below the threshold takes the other one with it; the
    // covariance is left as it is.
    DB(1, 1) = Below;
    M = VarCoVar(DA, DB);
    EXPECT_EQ(M.XX, 0);
    EXPECT_EQ(M.YY, 0);
    EXPECT_EQ(M.XY, AtThreshold * Below);
}

TEST_F(DistCorrFunction, FloatingPointErrorsBecomeMessages) {
    struct Case {
        const char* Name;
        int N;
        std::vector<Real> XValues, YValues;
        const char* Message;
    };
    // Only the last case gets past the distances: each variance is 1e4000 / 4, which Real can
    // hold, but the product of the two is beyond its limit near 1e4932.
    const Case Cases[] = {
        {"no observations", 0, {}, {}, "Invalid floating point operation"},
        {"squared distances overflow", 2, {0, 1e3000L}, {0, 1}, "Floating point overflow"},
        {"product of the variances overflows", 2, {0, 1e2000L}, {0, 1e2000L},
         "Floating point overflow"},
    };
    for (const Case& C : Cases) {
        FillColumn(X, 1, C.XValues);
        FillColumn(Y, 1, C.YValues);
        EXPECT_EQ(FloatErrorOf([&] { DistCorr(C.N, 1, 1, X, Y); }), C.Message) << C.Name;
    }
}

TEST_F(DistCorrFunction, FlagsRaisedBeforeTheCallAreNotItsErrors) {
    volatile Real Zero = 0;
    // Leaves the division flag set, which DistCorr must not mistake for an error of its own.
    volatile Real Stale = 1 / Zero;
    (void)Stale;
    FillColumn(X, 1, {0, 1});
    FillColumn(Y, 1, {0, 5});
    // Exact comparison works because 1.25 / sqrt(0.25 · 6.25) involves only values that binary
    // holds exactly.
    EXPECT_EQ(DistCorr(2, 1, 1, X, Y), 1);
}

}  // namespace
}  // namespace parvelin
