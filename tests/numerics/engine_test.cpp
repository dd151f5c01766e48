// What the engine guarantees beyond the bits of each statistic: engines on
// different threads do not disturb each other, samples of any size and width
// are taken, and views look at exactly the values they name.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "tests/support/DrawnSamples.h"
#include "tests/support/ResultValues.h"

namespace parvelin {
namespace {

// A fit's pattern of evaluations: scales that move one at a time and return
// to earlier ones, so that kept kernels and kept results serve, with the
// distance statistics in between.
ResultValues Evaluations(Engine& E, const DrawnSamples& S) {
    const Real Scales[][2] = {{1, 1}, {2, 1}, {2, 0.5L}, {1, 1}, {0.5L, 0.5L}, {2, 0.5L}, {1, 1}};
    ResultValues T;
    Append(E.DistCorr(S.X(1), S.Y(1)), T);
    Append(E.DistCoh(S.ComplexX(1), S.ComplexY(1)), T);
    for (const auto& Scale : Scales) {
        Append(E.SimCorr(S.X(1), S.Y(1), 2, Scale[0], Scale[1]), T);
        Append(E.SimCoh(S.ComplexX(1), S.ComplexY(1), 1.5L, Scale[0], Scale[1]), T);
    }
    return T;
}

TEST(Engines, TwoOnTwoThreadsGiveTheBitsOfEachAlone) {
    // Each engine meets a sample with few distinct distances (kernels by
    // distinct distance and by class), then one with more than 16-bit numbers
    // can hold (kernel matrices), so that both engines go through the same
    // kinds of work at the same time.
    const DrawnSamples FirstFew(300, SampleKind::Repeated, 1), FirstMany(400, SampleKind::Uniform, 2);
    const DrawnSamples SecondFew(300, SampleKind::Repeated, 3), SecondMany(400, SampleKind::Uniform, 4);
    const auto Run = [](Engine& E, const DrawnSamples& Few, const DrawnSamples& Many) {
        ResultValues T = Evaluations(E, Few);
        const ResultValues More = Evaluations(E, Many);
        T.insert(T.end(), More.begin(), More.end());
        return T;
    };
    ResultValues FirstAlone, SecondAlone;
    {
        Engine A, B;
        FirstAlone = Run(A, FirstFew, FirstMany);
        SecondAlone = Run(B, SecondFew, SecondMany);
    }
    for (int Round = 0; Round < 3; ++Round) {
        Engine A, B;
        ResultValues FirstTogether, SecondTogether;
        std::atomic<int> Ready{0};
        const auto RunTogether = [&](Engine& E, const DrawnSamples& Few, const DrawnSamples& Many, ResultValues& Into) {
            ++Ready;
            while (Ready < 2) std::this_thread::yield();
            Into = Run(E, Few, Many);
        };
        std::thread One(RunTogether, std::ref(A), std::cref(FirstFew), std::cref(FirstMany), std::ref(FirstTogether));
        std::thread Other(RunTogether, std::ref(B), std::cref(SecondFew), std::cref(SecondMany),
                          std::ref(SecondTogether));
        One.join();
        Other.join();
        SCOPED_TRACE("round " + std::to_string(Round));
        ExpectSameValues(FirstTogether, FirstAlone);
        ExpectSameValues(SecondTogether, SecondAlone);
    }
}

// The fast path cuts its work into the same two shares on any pool: one
// thread or three on the two cores give the same bits. (The streamed paths'
// slots are held to this in large_streamed_test.)
TEST(Engines, TheNumberOfThreadsChangesNoFastBit) {
    const DrawnSamples Few(300, SampleKind::Repeated, 5), Many(400, SampleKind::Uniform, 6);
    WorkerPool OneThread(1), ThreeThreads(3);
    Engine One(StatisticsPath::Fast, OneThread), Three(StatisticsPath::Fast, ThreeThreads);
    ExpectSameValues(Evaluations(Three, Few), Evaluations(One, Few));
    ExpectSameValues(Evaluations(Three, Many), Evaluations(One, Many));
}

// The values Statistics(E) returns on the fast path, after holding them to
// the reference loops.
template <typename Run>
ResultValues SameOnBothPaths(Run&& Statistics) {
    Engine Fast(StatisticsPath::Fast), Reference(StatisticsPath::Reference);
    const ResultValues FastValues = Statistics(Fast);
    ExpectSameValues(FastValues, Statistics(Reference));
    return FastValues;
}

// Both paths on samples larger than the window's runs ever make: a sample
// with few distinct distances, whose kernels are numbered by distinct value,
// and one with too many for 16-bit numbers, whose kernels are matrices.
TEST(Engines, SamplesBeyondTwoThousandObservations) {
    for (SampleKind Kind : {SampleKind::Repeated, SampleKind::Uniform}) {
        const DrawnSamples S(2500, Kind, 3);
        const ResultValues Values = SameOnBothPaths([&](Engine& E) {
            ResultValues T;
            Append(E.DistCorr(S.X(1), S.Y(1)), T);
            Append(E.SimCorr(S.X(1), S.Y(1), 2, 0.5L, 2), T);
            return T;
        });
        EXPECT_GT(Values[0], 0);
    }
}

// Views allow any number of coordinates, beyond the fixed-size matrices' ten.
TEST(Engines, SamplesWiderThanTheFixedMatrices) {
    const int N = 60, P = 12, Q = 11;
    SampleMatrix XRe(N, P), XIm(N, P), YRe(N, Q), YIm(N, Q);
    for (int I = 1; I <= N; ++I) {
        for (int K = 1; K <= P; ++K) {
            XRe(I, K) = std::sin(static_cast<Real>(I * K));
            XIm(I, K) = std::cos(static_cast<Real>(I + K));
        }
        for (int K = 1; K <= Q; ++K) {
            YRe(I, K) = XRe(I, K) * XRe(I, K + 1);
            YIm(I, K) = XIm(I, K) - XRe(I, K);
        }
    }
    const ComplexView X{XRe.View(), XIm.View()}, Y{YRe.View(), YIm.View()};
    const ResultValues Values = SameOnBothPaths([&](Engine& E) {
        ResultValues T;
        Append(E.DistCorr(X.Re, Y.Re), T);
        Append(E.DistCoh(X, Y), T);
        Append(E.SimCorr(X.Re, Y.Re, 1.5L, 4, 3), T);
        Append(E.SimCoh(X, Y, 2, 6, 5), T);
        return T;
    });
    // The coordinates beyond the tenth count.
    EXPECT_FALSE(SameBits(Values[0], Engine().DistCorr(XRe.ColumnView(1, 10), Y.Re).R));
}

// A view of some columns in the middle of wider rows reads those columns
// only: the statistics equal those of a compact copy.
TEST(Engines, ViewsReadTheColumnsTheyName) {
    const int N = 80;
    SampleMatrix Wide(N, 5), X(N, 2), Y(N, 1);
    for (int I = 1; I <= N; ++I) {
        for (int K = 1; K <= 5; ++K) Wide(I, K) = K == 1 || K == 5 ? 1e300L * I : std::sin(static_cast<Real>(I * K));
        X(I, 1) = Wide(I, 2);
        X(I, 2) = Wide(I, 3);
        Y(I, 1) = Wide(I, 4);
    }
    for (StatisticsPath Path : {StatisticsPath::Fast, StatisticsPath::Reference}) {
        Engine E(Path);
        ResultValues FromViews, FromCopies;
        Append(E.DistCorr(Wide.ColumnView(2, 2), Wide.ColumnView(4, 1)), FromViews);
        Append(E.SimCorr(Wide.ColumnView(2, 2), Wide.ColumnView(4, 1), 2, 1, 1), FromViews);
        Append(E.DistCorr(X.View(), Y.View()), FromCopies);
        Append(E.SimCorr(X.View(), Y.View(), 2, 1, 1), FromCopies);
        ExpectSameValues(FromViews, FromCopies);
    }
}

}  // namespace
}  // namespace parvelin
