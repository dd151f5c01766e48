// The O(N log N) distance correlation of one-coordinate samples against the
// reference's evaluation on stored matrices.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/FloatErrors.h"
#include "core/SampleView.h"
#include "large/LargeStatistics.h"
#include "large/SortedDistance.h"
#include "engine/Engine.h"
#include "tests/support/DigitAgreement.h"
#include "tests/support/FloatErrorCases.h"
#include "tests/support/SameBits.h"

namespace parvelin {
namespace {

using namespace test_support;

using Draw = std::function<void(NormalSource& Normal, Real& X, Real& Y)>;

// Make draws one row at a time from a shared source, so the order of its draws is part of the
// sample.
struct SampleCase {
    const char* Name;
    int N;
    Draw Make;
};

// Replaces both matrices, so one pair can serve cases of different N. The seed is the same for
// each case.
void Fill(const SampleCase& Case, SampleMatrix& X, SampleMatrix& Y) {
    NormalSource Normal(7);
    X = SampleMatrix(Case.N, 1);
    Y = SampleMatrix(Case.N, 1);
    // With N = 0 the loop does not run, which is why that case can have a null Make.
    for (int I = 1; I <= Case.N; ++I) Case.Make(Normal, X(I, 1), Y(I, 1));
}

TEST(SortedDistCorr, AgreesWithTheReferenceToThirteenDigits) {
    const SampleCase Cases[] = {
        {"dependent, y = x² + noise", 2000, [](NormalSource& G, Real& X, Real& Y) {
             X = G();
             Y = X * X + 0.1L * G();
         }},
        {"independent normals", 2000, [](NormalSource& G, Real& X, Real& Y) {
             X = G();
             Y = G();
         }},
        {"ties: a few distinct values each", 2000, [](NormalSource& G, Real& X, Real& Y) {
             // Rounding down leaves a handful of integers among 2000 rows, so the sort meets long
             // runs of equal values.
             X = std::floor(2 * G());
             Y = std::round(2 * G() + X) / 2;
         }},
        {"far from zero", 2000, [](NormalSource& G, Real& X, Real& Y) {
             X = 1e6L + G();
             // The offset is taken off X before squaring, so Y varies with the small part of X
             // while both samples sit far from zero.
             Y = -3e9L + 1e3L * (X - 1e6L) * (X - 1e6L) + 1e3L * G();
         }},
        {"heavy tails (Cauchy)", 2000, [](NormalSource& G, Real& X, Real& Y) {
             X = G() / G();
             Y = G() / G() + X / 10;
         }},
        {"huge magnitudes", 2000, [](NormalSource& G, Real& X, Real& Y) {
             // Beyond a double but within a Real: the variances are near 1e2000 and 1e2400, and
             // their product near 1e4400 still fits below 1.2e4932.
             X = 1e1000L * G();
             Y = 1e1200L * (X / 1e1000L + G());
         }},
        {"tiny magnitudes: guarded variances, kept covariance", 2000, [](NormalSource& G, Real& X, Real& Y) {
             // The variances are near 1e-2400 and 1e-3000, so their product would be near 1e-5400
             // and underflows, while the covariance near 1e-2700 is still representable.
             X = 1e-1200L * G();
             Y = 1e-1500L * (X / 1e-1200L + G());
         }},
        {"near the top of the range", 50, [](NormalSource& G, Real& X, Real& Y) {
             // Squares reach about 1e4920, which leaves some twelve decimal orders for the spread
             // of the values and for summing over 50 rows.
             X = 1e2460L * G();
             Y = G();
         }},
        {"constant x", 500, [](NormalSource& G, Real& X, Real& Y) {
             // Each distance in X is 0, so the correlation has a zero denominator and both paths
             // must settle on the same result.
             X = 3;
             Y = G();
         }},
        {"two rows", 2, [](NormalSource& G, Real& X, Real& Y) {
             X = G();
             Y = G();
         }},
        {"three rows, two tied", 3, [](NormalSource& G, Real& X, Real& Y) {
             // X takes two values over three rows, so at least two rows tie whatever is drawn.
             X = G() > 0 ? 1 : 0;
             Y = G();
         }},
    };
    Engine Reference(StatisticsPath::Reference);
    SampleMatrix X, Y;
    for (const SampleCase& Case : Cases) {
        Fill(Case, X, Y);
        ExpectDigits(large::SortedDistCorr(DefaultPool(), X.View(), Y.View()), Reference.DistCorr(X.View(), Y.View()),
                     13, Case.Name);
    }
}

TEST(SortedDistCorr, FailsWithTheReferenceMessage) {
    // Its square is 1e4940, above the largest Real near 1.2e4932.
    const Real Huge = 1e2470L;
    const SampleCase Cases[] = {
        {"no observation", 0, nullptr},
        {"squared range beyond the extended range", 3, [Huge](NormalSource& G, Real& X, Real& Y) {
             X = G() > 0 ? Huge : -Huge;
             Y = G();
         }},
        {"product of the variances beyond the extended range", 100, [](NormalSource& G, Real& X, Real& Y) {
             // Each variance fits, near 1e2400 and 1e3000, but their product near 1e5400 does not.
             // This separates an overflow in the final step from one in the sums.
             X = 1e1200L * G();
             Y = 1e1500L * G();
         }},
    };
    Engine Reference(StatisticsPath::Reference);
    SampleMatrix X, Y;
    for (const SampleCase& Case : Cases) {
        Fill(Case, X, Y);
        const std::string Expected = FloatErrorOf([&] { Reference.DistCorr(X.View(), Y.View()); });
        // Two empty messages would also compare equal, so the reference must be seen to fail
        // first.
        EXPECT_NE(Expected, "") << Case.Name;
        EXPECT_EQ(FloatErrorOf([&] { large::SortedDistCorr(DefaultPool(), X.View(), Y.View()); }), Expected)
            << Case.Name;
    }
}

TEST(SortedDistCorr, RefusesValuesThatAreNotFinite) {
    SampleMatrix X(3, 1), Y(3, 1);
    for (const Real Bad : {std::numeric_limits<Real>::infinity(), std::numeric_limits<Real>::quiet_NaN()}) {
        // Overwrites the same entry each time, so the second round tests NaN without the infinity.
        X(2, 1) = Bad;
        EXPECT_EQ(FloatErrorOf([&] { large::SortedDistCorr(DefaultPool(), X.View(), Y.View()); }),
                  InvalidOperationMessage);
    }
}

TEST(SortedDistCorr, ReportsProgressAndStopsWhenCancelled) {
    const SampleCase Case{"independent", 300000, [](NormalSource& G, Real& X, Real& Y) {
                              X = G();
                              Y = G();
                          }};
    SampleMatrix X, Y;
    Fill(Case, X, Y);
    std::vector<double> Seen;
    large::Controls Control;
    Control.Progress = [&Seen](double Fraction) { Seen.push_back(Fraction); };
    large::SortedDistCorr(DefaultPool(), X.View(), Y.View(), Control);
    // With more than three reports, some must fall between the first at 0 and the last at 1.
    ASSERT_GT(Seen.size(), 3u);
    EXPECT_EQ(Seen.front(), 0.0);
    EXPECT_EQ(Seen.back(), 1.0);
    // Strictly rising: a repeated fraction fails too.
    for (std::size_t I = 1; I < Seen.size(); ++I) EXPECT_LT(Seen[I - 1], Seen[I]);

    // Set during the cross sum, by its first report.
    std::atomic<bool> Cancel{false};
    Control.Cancel = &Cancel;
    // Each report assigns the flag anew. Since the fractions rise, it stays set once 0.3 is
    // passed.
    Control.Progress = [&Cancel](double Fraction) { Cancel = Fraction > 0.3; };
    EXPECT_THROW(large::SortedDistCorr(DefaultPool(), X.View(), Y.View(), Control), Cancelled);
}

// The sides sorted and summed on two threads, the cross sum's walks and
// arithmetic on two threads a block apart: the same bits as one thread doing
// each in turn, for a sample of several blocks with tied values.
TEST(SortedDistCorr, TheNumberOfThreadsChangesNoBit) {
    // 24593 rows: three stretches of 8192 and a short one of 17, so the last block is not full.
    const SampleCase Case{"rounded, tied", 3 * 8192 + 17, [](NormalSource& G, Real& X, Real& Y) {
                              X = std::round(4 * G());
                              Y = X * X / 8 + G();
                          }};
    SampleMatrix X, Y;
    Fill(Case, X, Y);
    WorkerPool OneThread(1);
    const CorrelationResult One = large::SortedDistCorr(OneThread, X.View(), Y.View());
    // Sorted once and passed to each cross sum below, so a difference there can come from the
    // summing alone.
    const large::SortedVariable VX(X.View(), 1), VY(Y.View(), 1);
    // Without a pool argument this is the single-threaded value that the shared sums must match.
    const large::WideReal Alone = large::CrossDistanceSum(VX, VY, [](double) {});
    for (const int Threads : {2, 3}) {
        WorkerPool Pool(Threads);
        const CorrelationResult Many = large::SortedDistCorr(Pool, X.View(), Y.View());
        EXPECT_SAME_BITS(Many.XY, One.XY) << Threads;
        EXPECT_SAME_BITS(Many.XX, One.XX) << Threads;
        EXPECT_SAME_BITS(Many.YY, One.YY) << Threads;
        EXPECT_SAME_BITS(Many.R, One.R) << Threads;
        const large::WideReal Shared = large::CrossDistanceSum(VX, VY, [](double) {}, &Pool);
        // Both parts are compared, since a change in the order of summing could show in the low
        // part alone.
        EXPECT_SAME_BITS(Shared.Hi, Alone.Hi) << Threads;
        EXPECT_SAME_BITS(Shared.Lo, Alone.Lo) << Threads;
    }
}

TEST(SortedDistCorr, AMillionRowsOfCorrelatedNormals) {
    // The squared distance correlation of a bivariate normal pair with
    // correlation Rho (Székely, Rizzo and Bakirov 2007, Theorem 7); a million
    // observations estimate it to about 1e-3.
    const Real Rho = 0.6L;
    const Real Pi = 3.141592653589793238462643383279502884L;
    // For 0.6 this is about 0.0954 / 0.3151 = 0.303. R is compared with it directly, so R is the
    // squared correlation; its root would be about 0.550.
    const Real Expected =
        (Rho * std::asin(Rho) + std::sqrt(1 - Rho * Rho) - Rho * std::asin(Rho / 2) - std::sqrt(4 - Rho * Rho) + 1) /
        (1 + Pi / 3 - std::sqrt(3.0L));
    const int N = 1000000;
    SampleMatrix X(N, 1), Y(N, 1);
    NormalSource Normal(11);
    for (int I = 1; I <= N; ++I) {
        X(I, 1) = Normal();
        // The weights satisfy 0.36 + 0.64 = 1, so Y has unit variance and its correlation with X
        // is Rho, as the formula requires.
        Y(I, 1) = Rho * X(I, 1) + std::sqrt(1 - Rho * Rho) * Normal();
    }
    const CorrelationResult Result = large::SortedDistCorr(DefaultPool(), X.View(), Y.View());
    // Five times the expected sampling error, so the check is on the statistic and not on its last
    // digits.
    EXPECT_NEAR(Result.R, Expected, 5e-3L);
    EXPECT_TRUE(std::isfinite(Result.XY) && Result.XX > 0 && Result.YY > 0);
}

}  // namespace
}  // namespace parvelin
