// The streamed statistics (O(N²) time, O(N) memory) against the reference's
// evaluation on stored matrices, their errors, and their controls.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/FloatErrors.h"
#include "core/SampleView.h"
#include "large/LargeStatistics.h"
#include "engine/Engine.h"
#include "tests/support/DigitAgreement.h"
#include "tests/support/DrawnSamples.h"
#include "tests/support/FloatErrorCases.h"

namespace parvelin {
namespace {

using namespace test_support;

// Uniform values; Y either drawn apart from X or a noisy nonlinear function
// of it. A statistic reads the first P columns of X and Q of Y.
struct Pair {
    DrawnSamples Values;
    int P, Q;
    SampleView X() const { return Values.X(P); }
    SampleView Y() const { return Values.Y(Q); }
    ComplexView ComplexX() const { return Values.ComplexX(P); }
    ComplexView ComplexY() const { return Values.ComplexY(Q); }
};

Pair Sample(int N, int P, int Q, bool Dependent, unsigned Seed) {
    Pair S{DrawnSamples(N, SampleKind::Uniform, Seed), P, Q};
    if (Dependent) S.Values.MakeYDependOnX();
    return S;
}

struct Layout {
    int P, Q;
    bool Dependent;
    std::string Name() const {
        return std::string(Dependent ? "dependent" : "independent") + ", P = " + std::to_string(P) +
               ", Q = " + std::to_string(Q);
    }
};

constexpr int N = 2000;
const Layout Layouts[] = {{1, 1, true}, {1, 1, false}, {2, 3, true}, {3, 2, false}};

TEST(StreamedStatistics, DistCorrAgreesWithTheReferenceToThirteenDigits) {
    Engine Reference(StatisticsPath::Reference);
    const large::LargeStatistics Large(DefaultPool());
    for (const Layout& L : Layouts) {
        const Pair S = Sample(N, L.P, L.Q, L.Dependent, 1);
        ExpectDigits(Large.StreamedDistCorr(S.X(), S.Y()), Reference.DistCorr(S.X(), S.Y()),
                     13, L.Name());
    }
}

TEST(StreamedStatistics, SimCorrAgreesWithTheReferenceToThirteenDigits) {
    struct Scales {
        Real Alpha, SX, SY;
    };
    // A negative scale turns the kernel into a growing exponential: its
    // similarities exceed 1, and they are kept as Reals rather than pairs.
    const Scales Settings[] = {{2, 1, 2}, {1, 0.5L, 3}, {2, 0.05L, 0.05L}, {2, -60, 1}};
    Engine Reference(StatisticsPath::Reference);
    const large::LargeStatistics Large(DefaultPool());
    for (const Layout& L : Layouts) {
        const Pair S = Sample(N, L.P, L.Q, L.Dependent, 2);
        for (const Scales& K : Settings) {
            ExpectDigits(Large.SimCorr(S.X(), S.Y(), K.Alpha, K.SX, K.SY),
                         Reference.SimCorr(S.X(), S.Y(), K.Alpha, K.SX, K.SY), 13,
                         L.Name() + ", Alpha " + std::to_string(static_cast<double>(K.Alpha)) + ", SX " +
                             std::to_string(static_cast<double>(K.SX)));
        }
    }
}

TEST(StreamedStatistics, CoherencesAgreeWithTheReferenceToThirteenDigits) {
    Engine Reference(StatisticsPath::Reference);
    const large::LargeStatistics Large(DefaultPool());
    // P = Q = 1 sorts the parts of the distance coherence; the others stream them.
    for (const Layout& L : {Layout{1, 1, true}, Layout{1, 1, false}, Layout{2, 1, true}}) {
        const Pair S = Sample(1500, L.P, L.Q, L.Dependent, 3);
        const ComplexView X = S.ComplexX(), Y = S.ComplexY();
        ExpectDigits(Large.DistCoh(X, Y), Reference.DistCoh(X, Y), 13, "DistCoh, " + L.Name());
        ExpectDigits(Large.SimCoh(X, Y, 2, 1, 1.5L), Reference.SimCoh(X, Y, 2, 1, 1.5L), 13, "SimCoh, " + L.Name());
    }
}

void ExpectSameBits(const CoherenceResult& A, const CoherenceResult& B, const std::string& What) {
    EXPECT_TRUE(SameBits(A.Tot, B.Tot) && SameBits(A.Re, B.Re) && SameBits(A.Im, B.Im) &&
                SameBits(A.TotCovar, B.TotCovar))
        << What;
}

TEST(StreamedStatistics, TheNumberOfThreadsChangesNoBit) {
    const Pair S = Sample(700, 2, 1, true, 3);
    const ComplexView X = S.ComplexX(), Y = S.ComplexY();
    WorkerPool OneThread(1);
    const large::LargeStatistics One(OneThread);
    const CoherenceResult Sim = One.SimCoh(X, Y, 1, 2, 3);
    const CoherenceResult Dist = One.DistCoh(X, Y);
    for (const int Threads : {2, 3, 8}) {
        WorkerPool Pool(Threads);
        const large::LargeStatistics Many(Pool);
        ExpectSameBits(Many.SimCoh(X, Y, 1, 2, 3), Sim, "SimCoh, threads " + std::to_string(Threads));
        ExpectSameBits(Many.DistCoh(X, Y), Dist, "DistCoh, threads " + std::to_string(Threads));
    }
}

TEST(StreamedStatistics, FailWithTheReferenceMessage) {
    // Coinciding observations make 0^(negative) in the power rule; a negative
    // scale makes the exponential overflow. The reference reports the first
    // failing row of X, then of Y; an "Invalid argument" ends a row at once.
    struct ErrorCase {
        const char* Name;
        Real Alpha, SX;
        int Twin, Of;  // X's row Twin is made a copy of row Of
    };
    const ErrorCase Cases[] = {
        {"coinciding rows, negative integral exponent", -2, 1, 40, 90},
        {"coinciding rows, negative fractional exponent", -1, 1, 40, 90},
        {"overflow in an earlier row before the invalid argument", -1, -1e-6L, 90, 91},
        {"invalid argument ends its row before the row's overflow", -1, -1e-6L, 2, 1},
    };
    Engine Reference(StatisticsPath::Reference);
    const large::LargeStatistics Large(DefaultPool());
    for (const ErrorCase& Case : Cases) {
        Pair S = Sample(300, 2, 1, false, 5);
        for (int K = 1; K <= 2; ++K) S.Values.XRe(Case.Twin, K) = S.Values.XRe(Case.Of, K);
        const std::string Expected = FloatErrorOf(
            [&] { Reference.SimCorr(S.X(), S.Y(), Case.Alpha, Case.SX, 1); });
        EXPECT_NE(Expected, "") << Case.Name;
        EXPECT_EQ(FloatErrorOf([&] { Large.SimCorr(S.X(), S.Y(), Case.Alpha, Case.SX, 1); }), Expected)
            << Case.Name;
    }

    Pair Huge = Sample(300, 2, 2, false, 6);
    Huge.Values.XRe(7, 2) = 1e2470L;
    EXPECT_EQ(FloatErrorOf([&] { Large.StreamedDistCorr(Huge.X(), Huge.Y()); }),
              FloatErrorOf([&] { Reference.DistCorr(Huge.X(), Huge.Y()); }));
    EXPECT_EQ(FloatErrorOf([&] { Large.StreamedDistCorr(Huge.X(), Huge.Y()); }), OverflowMessage);
}

TEST(StreamedStatistics, ProgressComesOnTheCallingThreadAndEndsAtOne) {
    const Pair S = Sample(3000, 2, 2, true, 8);
    std::vector<double> Seen;
    bool ElsewhereCalled = false;
    const std::thread::id Caller = std::this_thread::get_id();
    large::Controls Control;
    Control.Progress = [&](double Fraction) {
        Seen.push_back(Fraction);
        ElsewhereCalled = ElsewhereCalled || std::this_thread::get_id() != Caller;
    };
    WorkerPool Pool(2);
    large::LargeStatistics(Pool).SimCorr(S.X(), S.Y(), 2, 1, 1, Control);
    ASSERT_FALSE(Seen.empty());
    EXPECT_FALSE(ElsewhereCalled);
    EXPECT_EQ(Seen.back(), 1.0);
    for (std::size_t I = 1; I < Seen.size(); ++I) EXPECT_LE(Seen[I - 1], Seen[I]);
}

TEST(StreamedStatistics, ACancelFlagEndsTheComputationWithCancelled) {
    const Pair S = Sample(20000, 1, 1, false, 3);
    WorkerPool Pool(2);
    const large::LargeStatistics Large(Pool);
    std::atomic<bool> Cancel{true};
    large::Controls Control;
    Control.Cancel = &Cancel;
    EXPECT_THROW(Large.SimCoh(S.ComplexX(), S.ComplexY(), 2, 1, 1, Control), Cancelled);

    // Set while the tiles run: the first report of progress sets it.
    Cancel = false;
    Control.Progress = [&](double) { Cancel = true; };
    EXPECT_THROW(Large.SimCoh(S.ComplexX(), S.ComplexY(), 2, 1, 1, Control), Cancelled);
    EXPECT_THROW(Large.DistCoh(S.ComplexX(), S.ComplexY(), Control), Cancelled);
}

}  // namespace
}  // namespace parvelin
