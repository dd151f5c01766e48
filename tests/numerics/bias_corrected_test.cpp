// The bias-corrected and partial distance correlations on stored matrices,
// and the t and chi-square p-values, against worked examples and values
// computed independently in 60-digit arithmetic (rational U-centring; the t
// tail as a quadrature of the incomplete beta integral).
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "core/SampleView.h"
#include "core/SquareMatrix.h"
#include "engine/Engine.h"
#include "stats/BiasCorrected.h"
#include "stats/IndependenceTests.h"
#include "stats/PartialDistCorr.h"
#include "stats/StudentTail.h"
#include "tests/support/DigitAgreement.h"

namespace parvelin {
namespace {

using namespace test_support;

// Turns a plain list into an n × 1 sample, one observation per row. Values counts from 0 and the
// matrix from 1, hence the shift: Values[0] lands in M(1, 1).
SampleMatrix Column(const std::vector<Real>& Values) {
    SampleMatrix M(static_cast<int>(Values.size()), 1);
    for (std::size_t I = 0; I < Values.size(); ++I) M(static_cast<int>(I) + 1, 1) = Values[I];
    return M;
}

TEST(BcDistCorr, WorkedExamplesInExactArithmetic) {
    // XY, XX and YY are the inner products, and R is XY / sqrt(XX · YY). In the second case that
    // is −0.8 / sqrt(16/15 · 18/5) = −0.8 / sqrt(3.84) ≈ −0.408; in the third XX = YY, so R is
    // 13/28.
    struct Case {
        std::vector<Real> X, Y;
        Real XY, XX, YY, R;
    };
    const Case Cases[] = {
        {{1, 2, 3, 4, 5}, {1, 4, 9, 16, 25}, 32.0L / 5, 16.0L / 15, 584.0L / 15, 0.9931270663228415398588635L},
        // Negative: the U-statistic is unbiased, not positive.
        {{-2, -1, 0, 1, 2}, {4, 1, 0, 1, 4}, -4.0L / 5, 16.0L / 15, 18.0L / 5, -0.408248290463863016366214L},
        {{0, 1, 0, 1, 2, 3}, {0, 0, 1, 1, 3, 2}, 13.0L / 45, 28.0L / 45, 28.0L / 45, 13.0L / 28},
    };
    for (const Case& C : Cases) {
        const SampleMatrix X = Column(C.X), Y = Column(C.Y);
        ExpectDigits(BcDistCorr(X.View(), Y.View()), CorrelationResult{C.XY, C.XX, C.YY, C.R}, 17, "worked example");
    }
}

// Shifts cancel in pairwise distances and the factor −4 multiplies them by 4, which drops out of
// the ratio. Both columns need the same factor, since the distance between two rows mixes them.
TEST(BcDistCorr, OfASampleWithItselfOrALinearImageIsOne) {
    NormalSource Normal(3);
    SampleMatrix X(300, 2), Y(300, 2);
    for (int I = 1; I <= 300; ++I) {
        X(I, 1) = Normal();
        X(I, 2) = Normal();
        Y(I, 1) = -4 * X(I, 1) + 7;
        Y(I, 2) = -4 * X(I, 2) - 1;
    }
    EXPECT_EQ(BcDistCorr(X.View(), X.View()).R, 1);
    // Adding the shifts rounds, so the image is not held to equality in Real. The doubles next to
    // 1 lie about 1.1e-16 and 2.2e-16 away, so after the cast a tolerance of 1e-17 asks that R
    // round to 1.0.
    EXPECT_NEAR(static_cast<double>(BcDistCorr(X.View(), Y.View()).R), 1.0, 1e-17);
}

TEST(BcDistCorr, ApproachesTheVStatisticAsTheSampleGrows) {
    // Both estimate the same population value; the V-statistic's bias falls
    // as 1/n. Under independence R* is centred on 0, the V-statistic not.
    Engine Statistics;
    Real Gap[2];
    Real Independent[2];
    const int Sizes[2] = {40, 1200};
    for (int K = 0; K < 2; ++K) {
        // Built inside the loop, so both sizes start from the same state. Moving it out, or
        // reordering the three draws of a row, changes the samples and so the gaps tested below.
        NormalSource Normal(11);
        const int N = Sizes[K];
        SampleMatrix X(N, 1), Y(N, 1), Z(N, 1);
        for (int I = 1; I <= N; ++I) {
            X(I, 1) = Normal();
            Y(I, 1) = X(I, 1) * X(I, 1) + Normal() / 2;
            Z(I, 1) = Normal();
        }
        Gap[K] = std::fabs(BcDistCorr(X.View(), Y.View()).R - Statistics.DistCorr(X.View(), Y.View()).R);
        // Kept signed, unlike Gap: under independence the V-statistic's bias is upward, and the
        // check on the two sizes relies on that direction.
        Independent[K] = Statistics.DistCorr(X.View(), Z.View()).R - BcDistCorr(X.View(), Z.View()).R;
    }
    // 1200 is 30 times 40, so a 1/n bias shrinks about thirtyfold; asking for a factor of 4 leaves
    // room for sampling noise.
    EXPECT_LT(Gap[1], Gap[0] / 4);
    EXPECT_LT(Gap[1], 0.01L);
    EXPECT_GT(Independent[0], Independent[1]);
    EXPECT_LT(std::fabs(Independent[1]), 0.01L);
}

// The U-centred inner product divides by n(n − 3), which is 0 at n = 3, and the t-test's n(n −
// 3)/2 − 1 degrees of freedom would be −1. At n = 4 they are 1, the smallest usable number.
TEST(BcDistCorr, NeedsFourObservations) {
    const SampleMatrix X = Column({1, 2, 3}), Y = Column({3, 1, 2});
    EXPECT_THROW(BcDistCorr(X.View(), Y.View()), std::invalid_argument);
    EXPECT_THROW(PartialDistCorr(X.View(), Y.View(), X.View()), std::invalid_argument);
    EXPECT_THROW(DistCorrTPValue(3, 0.5L), std::invalid_argument);
}

// Y's distances are all 0, so XY and YY vanish and the quotient would be 0/0. The expected result
// is a plain 0, not NaN.
TEST(BcDistCorr, AConstantSampleGivesZero) {
    const SampleMatrix X = Column({1, 2, 3, 4, 6}), Y = Column({2, 2, 2, 2, 2});
    EXPECT_EQ(BcDistCorr(X.View(), Y.View()).R, 0);
}

// The projection definition: X's and Y's U-centred matrices projected off
// Z's in the (·) inner product, then correlated.
Real PartialByProjection(const SampleView& X, const SampleView& Y, const SampleView& Z) {
    SquareMatrix<Real> A, B, C;
    UCentredDistances(A, X);
    UCentredDistances(B, Y);
    UCentredDistances(C, Z);
    // Taken before the loop, which overwrites A and B in place. CC is a divisor below, so Z must
    // not be a constant sample.
    const Real CC = UProduct(C, C), AC = UProduct(A, C), BC = UProduct(B, C);
    const int N = X.N;
    for (int I = 1; I <= N; ++I)
        for (int J = 1; J <= N; ++J) {
            // Removes A's component along C: the product of the new A with C is AC − AC / CC · CC,
            // which is 0 up to rounding. B is treated alike.
            A(I, J) = A(I, J) - AC / CC * C(I, J);
            B(I, J) = B(I, J) - BC / CC * C(I, J);
        }
    return UProduct(A, B) / std::sqrt(UProduct(A, A) * UProduct(B, B));
}

TEST(PartialDistCorr, EqualsTheCorrelationOfTheProjections) {
    NormalSource Normal(5);
    SampleMatrix X(60, 2), Y(60, 1), Z(60, 1);
    for (int I = 1; I <= 60; ++I) {
        Z(I, 1) = Normal();
        // X shares Z with Y, and its second column enters Y directly, so there is something for
        // the projection to remove and something left to correlate.
        X(I, 1) = Z(I, 1) + Normal() / 2;
        X(I, 2) = Normal();
        Y(I, 1) = Z(I, 1) * Z(I, 1) + X(I, 2) / 3 + Normal() / 4;
    }
    const PartialResult P = PartialDistCorr(X.View(), Y.View(), Z.View());
    ExpectDigits(P.R, PartialByProjection(X.View(), Y.View(), Z.View()), 15, "partial");
    // The pairwise values must equal the stand-alone function's to the last bit, so no tolerance
    // is given.
    EXPECT_EQ(P.XY, BcDistCorr(X.View(), Y.View()).R);
    EXPECT_EQ(P.XZ, BcDistCorr(X.View(), Z.View()).R);
    EXPECT_EQ(P.YZ, BcDistCorr(Y.View(), Z.View()).R);
}

TEST(PartialDistCorr, GivenAnIndependentZItIsRStarGivenXItIsZero) {
    NormalSource Normal(8);
    const int N = 800;
    SampleMatrix X(N, 1), Y(N, 1), Z(N, 1);
    for (int I = 1; I <= N; ++I) {
        X(I, 1) = Normal();
        Y(I, 1) = X(I, 1) * X(I, 1) + Normal();
        Z(I, 1) = Normal();
    }
    const Real RStar = BcDistCorr(X.View(), Y.View()).R;
    const PartialResult Independent = PartialDistCorr(X.View(), Y.View(), Z.View());
    // Keeps the next check from passing merely because both correlations are close to 0.
    EXPECT_GT(RStar, 0.1L);
    EXPECT_NEAR(static_cast<double>(Independent.R), static_cast<double>(RStar), 0.01);
    // Projecting a sample off itself leaves nothing: the numerator R* − 1 · R* and the factor 1 −
    // 1² under the root are both 0. As for a constant sample, the result must be 0 rather than
    // NaN.
    EXPECT_EQ(PartialDistCorr(X.View(), Y.View(), X.View()).R, 0);
    EXPECT_EQ(PartialDistCorr(X.View(), Y.View(), Y.View()).R, 0);
}

// The statistic is sqrt(v) · R / sqrt(1 − R²) with v = n(n − 3)/2 − 1, and P is its upper tail, so
// a negative R gives P above one half. For n = 4 and R = 0.3, v is 1 and the tail is 1/2 −
// asin(0.3)/π ≈ 0.40301.
TEST(IndependenceTests, TPValuesAgainstSixtyDigitValues) {
    struct Case {
        int N;
        Real R, P;
    };
    const Case Cases[] = {
        {4, 0.3L, 0.4030133159793217094986L},
        {10, 0.5L, 0.0009509599956171566981309L},
        {20, -0.1L, 0.903429439693159040341L},
        {50, 0.05L, 0.04327433351254866207946L},
        {50, -0.2L, 0.9999999999977627435848L},
        // Far tails, where 1 − cdf would be 0.
        {100, 0.9L, 1.386448001099349820854e-1751L},
        {3000, 0.05L, 1.139799746097330240287e-2446L},
        {1000000, 0.0001L, 1.043244066494549812301e-1088L},
        {1000000, 0.00002L, 1.044558642883517282723e-45L},
        // Near the continued fraction's switch-over at a million rows.
        {1000000, 0.000001L, 0.2397503906375891892147L},
        {1000000, 0.000003L, 0.01694756055940502730358L},
        {1000000, -0.000003L, 0.9830524394405949726964L},
    };
    for (const Case& C : Cases)
        ExpectDigits(DistCorrTPValue(C.N, C.R), C.P, 14, "t-test, n = " + std::to_string(C.N));
    ExpectDigits(DistCorrTPValue(10, 0), 0.5L, 17, "t-test at R* = 0");
    // At R = ±1 the divisor sqrt(1 − R²) is 0 and the statistic infinite, so the tails are exactly
    // 0 and 1.
    EXPECT_EQ(DistCorrTPValue(10, 1), 0);
    EXPECT_EQ(DistCorrTPValue(10, -1), 1);
}

// P is the chance that a chi-square variable with one degree of freedom exceeds n · R + 1. For n =
// 50 and R = −0.001 the threshold is 0.95; for n = 10 and R = −0.5 it is −4, below the whole
// distribution, so P is 1.
TEST(IndependenceTests, ChiSquarePValuesAgainstSixtyDigitValues) {
    struct Case {
        int N;
        Real R, P;
    };
    const Case Cases[] = {
        {100, 0.3L, 2.580284304160425187103e-8L},
        {1000, 0.5L, 5.759581262519758862643e-111L},
        {1000000, 0.01L, 1.630490138206195190656e-2174L},
        {50, -0.001L, 0.3297192973126789953916L},
        {10, -0.5L, 1},
    };
    for (const Case& C : Cases)
        ExpectDigits(DistCorrChiSquarePValue(C.N, C.R), C.P, 15, "chi-square, n = " + std::to_string(C.N));
}

// The function gives ln Γ(x + 1/2) − ln Γ(x); at x = 0.5 that is −ln sqrt(π). The last case is
// about half the degrees of freedom at a million rows. There each logarithm is near 6e12, where
// Real steps by about 5e-7, so subtracting two separate logarithms could not meet the tolerance.
TEST(StudentTail, LogGammaRatioIsAbsolutelyAccurate) {
    const Real Cases[][2] = {{0.5L, -0.572364942924700087071713675677L},
                             {3.7L, 0.620483310295201887148987458153L},
                             {39.9L, 1.84005541184588919841373512485L},
                             {1000, 3.45375263949627685779782170118L},
                             {2.5e11L, 13.1223633774038287946907166066L}};
    // The difference is formed in Real and cast afterwards; casting the operands first would round
    // away the digits under test.
    for (const auto& C : Cases) EXPECT_NEAR(static_cast<double>(LogGammaHalfRatio(C[0]) - C[1]), 0, 1e-18);
}

}  // namespace
}  // namespace parvelin
