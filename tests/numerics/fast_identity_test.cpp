// Every fast statistic is held to its reference loops bit for bit, on random
// samples of several sizes and on samples with many repeated values. A small
// negative scale makes kernel values beyond the range of double, which the
// fast loops hand to the reference.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "fast/FastDistCorr.h"
#include "fast/FastSimCorr.h"
#include "core/FloatErrors.h"
#include "stats/uDistCorrMath.h"
#include "stats/uSimCorrMath.h"

namespace parvelin {
namespace {

bool SameBits(Real A, Real B) { return std::memcmp(&A, &B, 10) == 0; }

#define EXPECT_SAME_BITS(A, B) EXPECT_TRUE(SameBits(A, B)) << #A " = " << (A) << ", " #B " = " << (B)

enum class Kind { Uniform, Repeated, Wide, Extreme };

struct Samples {
    DataMatrix XRe{}, XIm{}, YRe{}, YIm{};
};

// Uniform values; values from a small set (many equal distances, zero
// distances); values spread over many binary orders of magnitude; values
// beyond the range of double, which the fast loops hand to the reference.
Real Draw(std::mt19937_64& Generator, Kind K) {
    std::uniform_real_distribution<double> Uniform(-1, 1);
    switch (K) {
        case Kind::Uniform:
            return static_cast<Real>(Uniform(Generator)) + static_cast<Real>(Uniform(Generator)) * 0x1p-40L;
        case Kind::Repeated:
            return static_cast<Real>(Generator() % 7) / 3;
        case Kind::Wide:
            return std::ldexp(static_cast<Real>(Uniform(Generator)), static_cast<int>(Generator() % 60) - 30);
        case Kind::Extreme:
            return std::ldexp(static_cast<Real>(Uniform(Generator)), 1100);
    }
    return 0;
}

Samples& MakeSamples(int N, Kind K, unsigned Seed) {
    static Samples S;
    std::mt19937_64 Generator(Seed);
    for (int I = 1; I <= N; ++I)
        for (int C = 1; C <= 3; ++C) {
            S.XRe[I][C] = Draw(Generator, K);
            S.XIm[I][C] = Draw(Generator, K);
            S.YRe[I][C] = Draw(Generator, K);
            S.YIm[I][C] = Draw(Generator, K);
        }
    return S;
}

struct Shape {
    int N;
    int P;
    int Q;
};

const Shape Shapes[] = {{2, 1, 1}, {3, 1, 2}, {17, 1, 1}, {64, 2, 1}, {257, 1, 1}, {400, 3, 2}};
const Kind Kinds[] = {Kind::Uniform, Kind::Repeated, Kind::Wide, Kind::Extreme};

TEST(FastIdentity, DistCorrMatchesTheReference) {
    unsigned Seed = 1;
    for (const Shape& Sh : Shapes)
        for (Kind K : Kinds) {
            Samples& S = MakeSamples(Sh.N, K, Seed++);
            SCOPED_TRACE("N=" + std::to_string(Sh.N) + " seed " + std::to_string(Seed - 1));
            EXPECT_SAME_BITS(fast::DistCorr(Sh.N, Sh.P, Sh.Q, S.XRe, S.YRe), DistCorr(Sh.N, Sh.P, Sh.Q, S.XRe, S.YRe));
        }
}

TEST(FastIdentity, DistCohMatchesTheReference) {
    unsigned Seed = 100;
    for (const Shape& Sh : Shapes)
        for (Kind K : Kinds) {
            Samples& S = MakeSamples(Sh.N, K, Seed++);
            SCOPED_TRACE("N=" + std::to_string(Sh.N) + " seed " + std::to_string(Seed - 1));
            Real Tot, Re, Im, FastTot, FastRe, FastIm;
            DistCoh(Sh.N, Sh.P, Sh.Q, S.XRe, S.XIm, S.YRe, S.YIm, Tot, Re, Im);
            fast::DistCoh(Sh.N, Sh.P, Sh.Q, S.XRe, S.XIm, S.YRe, S.YIm, FastTot, FastRe, FastIm);
            EXPECT_SAME_BITS(FastTot, Tot);
            EXPECT_SAME_BITS(FastRe, Re);
            EXPECT_SAME_BITS(FastIm, Im);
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

// What a statistic left behind: its error, if any, and its outputs (which an
// error leaves as they were before the call).
struct Outcome {
    std::string Error;
    Real Values[4] = {1, 2, 3, 4};
};

template <typename Statistic>
Outcome RunCapturing(Statistic&& Compute) {
    Outcome O;
    try {
        Compute(O.Values);
    } catch (const FloatError& E) {
        O.Error = E.what();
    }
    return O;
}

void ExpectSameOutcome(const Outcome& Fast, const Outcome& Reference) {
    EXPECT_EQ(Fast.Error, Reference.Error);
    for (int K = 0; K < 4; ++K) EXPECT_SAME_BITS(Fast.Values[K], Reference.Values[K]);
}

Outcome SimCorrOutcome(bool Fast, const Shape& Sh, const Scales& Sc, const Samples& S) {
    return RunCapturing([&](Real* V) {
        const auto Statistic = Fast ? &fast::SimCorr : &SimCorr;
        V[0] = Statistic(Sh.N, Sh.P, Sh.Q, Sc.Alpha, Sc.SX, Sc.SY, S.XRe, S.YRe, V[1], V[2], V[3]);
    });
}

Outcome SimCohOutcome(bool Fast, const Shape& Sh, const Scales& Sc, const Samples& S) {
    return RunCapturing([&](Real* V) {
        const auto Statistic = Fast ? &fast::SimCoh : &SimCoh;
        Statistic(Sh.N, Sh.P, Sh.Q, Sc.Alpha, Sc.SX, Sc.SY, S.XRe, S.XIm, S.YRe, S.YIm, V[0], V[1], V[2], V[3]);
    });
}

TEST(FastIdentity, SimilarityStatisticsMatchTheReference) {
    using OutcomeOf = Outcome (*)(bool Fast, const Shape&, const Scales&, const Samples&);
    const std::pair<const char*, OutcomeOf> Statistics[] = {{"SimCorr", SimCorrOutcome}, {"SimCoh", SimCohOutcome}};
    unsigned Seed = 200;
    for (const auto& [Name, OutcomeOfStatistic] : Statistics)
        for (const Shape& Sh : Shapes)
            for (Kind K : Kinds) {
                Samples& S = MakeSamples(Sh.N, K, Seed++);
                for (const Scales& Sc : Settings) {
                    SCOPED_TRACE(std::string(Name) + " N=" + std::to_string(Sh.N) + " seed " +
                                 std::to_string(Seed - 1) + " alpha " + std::to_string(static_cast<double>(Sc.Alpha)));
                    ExpectSameOutcome(OutcomeOfStatistic(true, Sh, Sc, S), OutcomeOfStatistic(false, Sh, Sc, S));
                }
            }
}

// A changed sample under the same exponent and scales must not be served
// from the kernels kept for the previous one.
TEST(FastIdentity, KeptKernelsFollowTheSample) {
    Samples& S = MakeSamples(50, Kind::Uniform, 400);
    Real XY, XX, YY;
    fast::SimCorr(50, 1, 1, 2, 1, 1, S.XRe, S.YRe, XY, XX, YY);
    S.XRe[17][1] = S.XRe[17][1] + 0x1p-60L;
    const Real Fast = fast::SimCorr(50, 1, 1, 2, 1, 1, S.XRe, S.YRe, XY, XX, YY);
    EXPECT_SAME_BITS(Fast, SimCorr(50, 1, 1, 2, 1, 1, S.XRe, S.YRe, XY, XX, YY));

    // The coherence reads four samples; a change in the last one alone counts.
    const Shape Sh{50, 1, 1};
    const Scales Sc{2, 1, 1};
    SimCohOutcome(true, Sh, Sc, S);
    S.YIm[3][1] = S.YIm[3][1] * 1.5L;
    ExpectSameOutcome(SimCohOutcome(true, Sh, Sc, S), SimCohOutcome(false, Sh, Sc, S));
}

// The same error, raised at the same stage, leaves the same outputs behind,
// whether the kernel is numbered by distinct distances (few of them) or
// computed pair by pair (the large uniform sample).
TEST(FastIdentity, ErrorsMatchTheReference) {
    const Scales Failing[] = {{2, 0, 1}, {2, 1, 0}, {-2, 1, 1}, {-1, 1, 1}, {2, -1e-4L, 1}, {2, 1, -1e-4000L}};
    const std::pair<Shape, Kind> Samples_[] = {{{40, 1, 1}, Kind::Repeated}, {{400, 1, 1}, Kind::Uniform}};
    for (const auto& [Sh, K] : Samples_)
        for (const Scales& Sc : Failing) {
            Samples& S = MakeSamples(Sh.N, K, 500);
            SCOPED_TRACE("N=" + std::to_string(Sh.N));
            const Outcome Reference = SimCorrOutcome(false, Sh, Sc, S);
            if (K == Kind::Repeated) {
                EXPECT_NE(Reference.Error, "");  // coinciding points: every case fails
            }
            ExpectSameOutcome(SimCorrOutcome(true, Sh, Sc, S), Reference);
            ExpectSameOutcome(SimCohOutcome(true, Sh, Sc, S), SimCohOutcome(false, Sh, Sc, S));
        }
}

}  // namespace
}  // namespace parvelin
