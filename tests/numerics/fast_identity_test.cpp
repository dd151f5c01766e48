// Every statistic of an engine on the fast path is held to an engine on the
// reference loops bit for bit, on random samples of several sizes and on
// samples with many repeated values, read through strided views. A small
// negative scale makes kernel values beyond the range of double, which the
// fast loops hand to the reference. The fast engine works on one thread,
// where its sums take one pass, and on two, where they are split in shares.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "core/WorkerPool.h"
#include "engine/Engine.h"
#include "tests/support/DrawnSamples.h"
#include "tests/support/FloatErrorCases.h"
#include "tests/support/ResultValues.h"

namespace parvelin {
namespace {

struct Shape {
    int N;
    int P;
    int Q;
};

const Shape Shapes[] = {{1, 2, 1}, {2, 1, 1}, {3, 1, 2}, {17, 1, 1}, {64, 2, 1}, {257, 1, 1}, {400, 3, 2}};
const SampleKind Kinds[] = {SampleKind::Uniform, SampleKind::Repeated, SampleKind::Wide, SampleKind::Extreme};

// What a statistic returned, or the error it ended with.
struct Outcome {
    std::string Error;
    ResultValues Values;
};

template <typename Statistic>
Outcome OutcomeOf(Statistic&& Compute) {
    Outcome O;
    O.Error = FloatErrorOf([&] { Append(Compute(), O.Values); });
    return O;
}

void ExpectSameOutcome(const Outcome& Fast, const Outcome& Reference) {
    EXPECT_EQ(Fast.Error, Reference.Error);
    ExpectSameValues(Fast.Values, Reference.Values);
}

// One engine on each path, kept across the cases as a program keeps its
// engine, so that the fast path meets changing samples and kept kernels; the
// fast one on a pool of the parameter's threads.
class FastIdentity : public ::testing::TestWithParam<int> {
protected:
    WorkerPool Pool{GetParam()};
    Engine Fast{StatisticsPath::Fast, Pool};
    Engine Reference{StatisticsPath::Reference};
};

INSTANTIATE_TEST_SUITE_P(Threads, FastIdentity, ::testing::Values(1, 2));

TEST_P(FastIdentity, DistanceStatisticsMatchTheReference) {
    unsigned Seed = 1;
    for (const Shape& Sh : Shapes)
        for (SampleKind K : Kinds) {
            const DrawnSamples S(Sh.N, K, Seed++);
            SCOPED_TRACE("N=" + std::to_string(Sh.N) + " seed " + std::to_string(Seed - 1));
            ExpectSameOutcome(OutcomeOf([&] { return Fast.DistCorr(S.X(Sh.P), S.Y(Sh.Q)); }),
                              OutcomeOf([&] { return Reference.DistCorr(S.X(Sh.P), S.Y(Sh.Q)); }));
            ExpectSameOutcome(OutcomeOf([&] { return Fast.DistCoh(S.ComplexX(Sh.P), S.ComplexY(Sh.Q)); }),
                              OutcomeOf([&] { return Reference.DistCoh(S.ComplexX(Sh.P), S.ComplexY(Sh.Q)); }));
        }
}

struct Scales {
    Real Alpha;
    Real SX;
    Real SY;
};

// Exponents with an integral and a non-integral half, scales that cut many
// pairs and scales that cut none; consecutive rows share a side, as the moves
// of a scale fit do, and the last rows return to scales used a few rows
// before, so that kept kernels, the current and older ones, are exercised too.
const Scales Settings[] = {{2, 1, 1},       {2, 1, 0.25L}, {2, 3.5L, 0.25L}, {1, 0.5L, 2},
                           {0.7L, 0.5L, 2}, {3, 0.02L, 7}, {2, -0.002L, 1},  {3, 1, 7},
                           {2, 1, 0.25L},   {2, 3.5L, 1}};

Outcome SimCorrOutcome(Engine& E, const Shape& Sh, const Scales& Sc, const DrawnSamples& S) {
    return OutcomeOf([&] { return E.SimCorr(S.X(Sh.P), S.Y(Sh.Q), Sc.Alpha, Sc.SX, Sc.SY); });
}

Outcome SimCohOutcome(Engine& E, const Shape& Sh, const Scales& Sc, const DrawnSamples& S) {
    return OutcomeOf([&] { return E.SimCoh(S.ComplexX(Sh.P), S.ComplexY(Sh.Q), Sc.Alpha, Sc.SX, Sc.SY); });
}

using OutcomeOfStatistic = Outcome (*)(Engine&, const Shape&, const Scales&, const DrawnSamples&);
const std::pair<const char*, OutcomeOfStatistic> SimilarityStatistics[] = {{"SimCorr", SimCorrOutcome},
                                                                           {"SimCoh", SimCohOutcome}};

TEST_P(FastIdentity, SimilarityStatisticsMatchTheReference) {
    unsigned Seed = 200;
    for (const auto& [Name, Statistic] : SimilarityStatistics)
        for (const Shape& Sh : Shapes)
            for (SampleKind K : Kinds) {
                const DrawnSamples S(Sh.N, K, Seed++);
                for (const Scales& Sc : Settings) {
                    SCOPED_TRACE(std::string(Name) + " N=" + std::to_string(Sh.N) + " seed " +
                                 std::to_string(Seed - 1) + " alpha " + std::to_string(static_cast<double>(Sc.Alpha)));
                    ExpectSameOutcome(Statistic(Fast, Sh, Sc, S), Statistic(Reference, Sh, Sc, S));
                }
            }
}

// A changed sample under the same exponent and scales must not be served
// from the kernels kept for the previous one.
TEST_P(FastIdentity, KeptKernelsFollowTheSample) {
    DrawnSamples S(50, SampleKind::Uniform, 400);
    const Shape Sh{50, 1, 1};
    const Scales Sc{2, 1, 1};
    SimCorrOutcome(Fast, Sh, Sc, S);
    S.XRe(17, 1) = S.XRe(17, 1) + 0x1p-60L;
    ExpectSameOutcome(SimCorrOutcome(Fast, Sh, Sc, S), SimCorrOutcome(Reference, Sh, Sc, S));

    // The coherence reads four samples; a change in the last one alone counts.
    SimCohOutcome(Fast, Sh, Sc, S);
    S.YIm(3, 1) = S.YIm(3, 1) * 1.5L;
    ExpectSameOutcome(SimCohOutcome(Fast, Sh, Sc, S), SimCohOutcome(Reference, Sh, Sc, S));
}

// The same error, raised at the same stage, whether the kernel is numbered by
// distinct distances (few of them) or computed pair by pair (the large
// uniform sample).
TEST_P(FastIdentity, ErrorsMatchTheReference) {
    const Scales Failing[] = {{2, 0, 1}, {2, 1, 0}, {-2, 1, 1}, {-1, 1, 1}, {2, -1e-4L, 1}, {2, 1, -1e-4000L}};
    const std::pair<Shape, SampleKind> Cases[] = {{{40, 1, 1}, SampleKind::Repeated}, {{400, 1, 1}, SampleKind::Uniform}};
    for (const auto& [Sh, K] : Cases) {
        const DrawnSamples S(Sh.N, K, 500);
        for (const Scales& Sc : Failing) {
            SCOPED_TRACE("N=" + std::to_string(Sh.N));
            const Outcome Expected = SimCorrOutcome(Reference, Sh, Sc, S);
            if (K == SampleKind::Repeated) {
                EXPECT_NE(Expected.Error, "");  // coinciding points: every case fails
            }
            ExpectSameOutcome(SimCorrOutcome(Fast, Sh, Sc, S), Expected);
            ExpectSameOutcome(SimCohOutcome(Fast, Sh, Sc, S), SimCohOutcome(Reference, Sh, Sc, S));
        }
    }
}

}  // namespace
}  // namespace parvelin
