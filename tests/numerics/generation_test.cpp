#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <random>

#include "core/FloatErrors.h"
#include "core/Random.h"
#include "core/uVecMat.h"
#include "generation/Noise.h"
#include "generation/uFunctGeneration.h"

namespace parvelin {
namespace {

constexpr Real Ulp1 = 0x1p-63L;  // one unit in the last place just below 2
constexpr Real Mark = 12345.0L;  // a value no routine here ever computes

DataMatrix X, Y, XRe, XIm, YRe, YIm;

// Compares values including the sign of zero (the padding bytes of the 80-bit
// type are not part of the value).
bool SameBits(Real A, Real B) { return std::memcmp(&A, &B, 10) == 0; }

void FillAll(DataMatrix& M, Real Value) {
    for (int I = 1; I <= MaxN; ++I)
        for (int K = 1; K <= MaxV; ++K) M[I][K] = Value;
}

// The first cell of rows From..To, columns 1..MaxV, that is not Mark; 0 if none.
int FirstWrittenRow(const DataMatrix& M, int From = 1, int To = MaxN) {
    for (int I = From; I <= To; ++I)
        for (int K = 1; K <= MaxV; ++K)
            if (!SameBits(M[I][K], Mark)) return I;
    return 0;
}

class Generation : public ::testing::Test {
protected:
    void SetUp() override {
        for (DataMatrix* M : {&X, &Y, &XRe, &XIm, &YRe, &YIm}) FillAll(*M, Mark);
    }
};

TEST_F(Generation, LinearSpacesTheUnitIntervalAndCopiesExactly) {
    Linear(1000, X, Y);
    EXPECT_TRUE(SameBits(X[1][1], 0.0L));
    EXPECT_EQ(X[1000][1], 1.0L);
    EXPECT_NEAR(X[2][1], 0.001001001001L, 1e-12L);
    EXPECT_NEAR(X[500][1], 0.499499499499L, 1e-12L);
    for (int I = 1; I <= 1000; ++I) {
        ASSERT_TRUE(SameBits(Y[I][1], X[I][1])) << "row " << I;
        ASSERT_EQ(X[I][1], I * (1.0L / 999) + (0 - 1.0L / 999)) << "row " << I;
    }
    EXPECT_EQ(FirstWrittenRow(X, 1001), 0);
    EXPECT_EQ(FirstWrittenRow(Y, 1001), 0);
    for (int I = 1; I <= 1000; ++I) ASSERT_TRUE(SameBits(X[I][2], Mark));
}

TEST_F(Generation, XShapeHoldsTheRisingThenTheFallingLine) {
    struct Row {
        int N, I;
        Real X, Y;
    };
    const Row Rows[] = {
        {2000, 1, 0, 0}, {2000, 1000, 1, 1}, {2000, 1001, 0, 1}, {2000, 2000, 1, 0},
        {5, 1, 0, 0},    {5, 2, 1, 1},       {5, 3, 0, 1},       {5, 4, 1, 0},
    };
    for (int N : {2000, 5}) {
        SetUp();
        XShape(N, X, Y);
        for (const Row& R : Rows) {
            if (R.N != N) continue;
            EXPECT_EQ(X[R.I][1], R.X) << "N " << N << " row " << R.I;
            EXPECT_EQ(Y[R.I][1], R.Y) << "N " << N << " row " << R.I;
        }
        const int Written = N / 2 * 2;
        EXPECT_EQ(FirstWrittenRow(X, Written + 1), 0) << "N " << N;
        EXPECT_EQ(FirstWrittenRow(Y, Written + 1), 0) << "N " << N;
    }
    // Both halves share their abscissae; the falling ordinate is 1 − x.
    XShape(2000, X, Y);
    for (int I = 1; I <= 1000; ++I) {
        ASSERT_TRUE(SameBits(X[I + 1000][1], X[I][1])) << "row " << I;
        ASSERT_EQ(Y[I + 1000][1], 1 - X[I][1]) << "row " << I;
    }
}

TEST_F(Generation, LinPeriod1UsesTheExtendedPi) {
    LinPeriod1(1000, X, Y);
    EXPECT_TRUE(SameBits(Y[1][1], 0.0L));
    EXPECT_NEAR(Y[2][1], 0.0230124L, 1e-7L);
    EXPECT_NEAR(Y[500][1], -0.500440L, 1e-6L);
    // The rounded 7π lies about 3e-19 below 7π, so its sine is about +3e-19:
    // a few units in the last place above 1. A less precise pi lands farther off.
    EXPECT_GT(Y[1000][1], 1.0L);
    EXPECT_LE(Y[1000][1], 1 + 4 * Ulp1);
    // The reference order: 7π is rounded once, then scaled by each abscissa.
    const Real SevenPi = std::acos(-1.0L) * 7;
    for (int I = 1; I <= 1000; ++I)
        ASSERT_TRUE(SameBits(Y[I][1], std::sin(SevenPi * X[I][1]) + X[I][1])) << "row " << I;
}

TEST_F(Generation, CircleFullAlternatesHalvesAndKeepsSignedZeros) {
    CircleFull(1000, X, Y);
    struct Row {
        int I;
        Real X, Y;
    };
    const Row Rows[] = {
        {2, -0.997998L, -0.0632455L}, {3, -0.995996L, 0.0893979L},
        {500, -0.001001L, -0.9999995L}, {501, 0.001001L, 0.9999995L},
    };
    for (const Row& R : Rows) {
        EXPECT_NEAR(X[R.I][1], R.X, 1e-6L) << "row " << R.I;
        EXPECT_NEAR(Y[R.I][1], R.Y, 1e-7L) << "row " << R.I;
    }
    EXPECT_EQ(X[1][1], -1.0L);
    EXPECT_TRUE(SameBits(Y[1][1], 0.0L));
    EXPECT_EQ(X[1000][1], 1.0L);
    EXPECT_TRUE(SameBits(Y[1000][1], -0.0L));
    for (int I = 1; I <= 1000; ++I) {
        ASSERT_NEAR(X[I][1] * X[I][1] + Y[I][1] * Y[I][1], 1.0L, 1e-17L) << "row " << I;
        ASSERT_EQ(std::signbit(Y[I][1]), I % 2 == 0) << "row " << I;
    }
}

TEST_F(Generation, CircleFullClampsTheOvershootOfTheLastAbscissa) {
    CircleFull(31, X, Y);
    EXPECT_EQ(X[31][1], 1 + Ulp1);
    EXPECT_TRUE(SameBits(Y[31][1], 0.0L));
    EXPECT_EQ(FirstWrittenRow(Y, 32), 0);
}

TEST_F(Generation, ParaboloidFillsTheGridOuterFirst) {
    Paraboloid(900, X, Y);
    struct Row {
        int I;
        Real X1, X2, Z;
    };
    const Row Rows[] = {
        {1, -1, -1, 2},
        {2, -1, -0.931034L, 1.866825L},
        {31, -0.931034L, -1, 1.866825L},
    };
    for (const Row& R : Rows) {
        EXPECT_NEAR(Y[R.I][1], R.X1, 1e-6L) << "row " << R.I;
        EXPECT_NEAR(Y[R.I][2], R.X2, 1e-6L) << "row " << R.I;
        EXPECT_NEAR(X[R.I][1], R.Z, 1e-6L) << "row " << R.I;
    }
    EXPECT_EQ(Y[1][1], -1.0L);
    EXPECT_EQ(Y[1][2], -1.0L);
    EXPECT_EQ(X[1][1], 2.0L);
    EXPECT_EQ(Y[900][1], 1 - Ulp1);
    EXPECT_EQ(Y[900][2], 1 - Ulp1);
    EXPECT_EQ(X[900][1], 2 - 4 * Ulp1);
    EXPECT_EQ(FirstWrittenRow(X, 901), 0);
    EXPECT_EQ(FirstWrittenRow(Y, 901), 0);
    for (int I = 1; I <= 900; ++I) ASSERT_TRUE(SameBits(X[I][2], Mark));
}

TEST_F(Generation, ThirtyPointsOnTheSymmetricIntervalMissZero) {
    // Column 2 of the first 30 grid rows runs through the spacing rule once.
    Paraboloid(900, X, Y);
    EXPECT_EQ(Y[1][2], -1.0L);
    EXPECT_EQ(Y[30][2], 1 - Ulp1);
    EXPECT_NEAR(Y[15][2], -1.0L / 29, 1e-18L);
    EXPECT_NEAR(Y[16][2], 1.0L / 29, 1e-18L);
    for (int J = 1; J <= 30; ++J) ASSERT_NE(Y[J][2], 0.0L) << "value " << J;
}

TEST_F(Generation, GridSideIsTheRoundedRootOfTheSize) {
    struct Case {
        int N, Side;
    };
    const Case Cases[] = {{4, 2}, {6, 2}, {7, 3}, {12, 3}, {13, 4}, {930, 30}, {931, 31}};
    for (const Case& C : Cases) {
        SetUp();
        Paraboloid(C.N, X, Y);
        const int Rows = C.Side * C.Side;
        EXPECT_NEAR(Y[Rows][1], 1.0L, Ulp1) << "N " << C.N;
        EXPECT_EQ(FirstWrittenRow(Y, Rows + 1), 0) << "N " << C.N;
    }
}

TEST_F(Generation, ParaboloidHeightsFollowTheRunSizeNotTheGrid) {
    // N = 903 gives a 30 × 30 grid; rows 901..903 take their heights from
    // whatever the grid buffer held.
    Y[901][1] = 3;
    Y[901][2] = 4;
    Paraboloid(903, X, Y);
    EXPECT_EQ(X[901][1], 25.0L);
    EXPECT_EQ(FirstWrittenRow(X, 904), 0);
    EXPECT_EQ(FirstWrittenRow(Y, 902), 0);
}

Real Draw(std::mt19937& G) { return static_cast<Real>(G()) * 0x1p-32L; }

TEST_F(Generation, RandBoxDrawsXThenYFromAFreshSeed) {
    // A draw before the call must not shift the sequence: the box reseeds.
    SetRandomSeed(4321u);
    Randomize();
    Random();
    RandBox(1000, X, Y);
    std::mt19937 G(4322u);
    for (int I = 1; I <= 1000; ++I) {
        ASSERT_EQ(X[I][1], Draw(G)) << "row " << I;
        ASSERT_EQ(Y[I][1], Draw(G)) << "row " << I;
        ASSERT_TRUE(X[I][1] >= 0 && X[I][1] < 1 && Y[I][1] >= 0 && Y[I][1] < 1) << "row " << I;
    }
    EXPECT_EQ(FirstWrittenRow(X, 1001), 0);
}

TEST_F(Generation, AddNoise1AddsScaledCentredDrawsInOrder) {
    for (Real A : {0.5L, 0.1L, -0.3L}) {
        LinPeriod1(1000, X, Y);
        const DataMatrix Before = Y;
        SetRandomSeed(99u);
        AddNoise1(1000, A, Y);
        std::mt19937 G(99u);
        for (int I = 1; I <= 1000; ++I) {
            const Real U = Draw(G);
            ASSERT_TRUE(SameBits(Y[I][1], ((U - 0.5L) * 2) * A + Before[I][1])) << "A " << A << " row " << I;
            ASSERT_LE(std::fabs(Y[I][1] - Before[I][1]), std::fabs(A) * (1 + Ulp1)) << "row " << I;
        }
        EXPECT_EQ(FirstWrittenRow(Y, 1001), 0);
    }
}

TEST_F(Generation, NoiseOfAmplitudeZeroChangesNoValue) {
    CircleFull(1000, X, Y);
    const DataMatrix Before = Y;
    AddNoise1(1000, 0, Y);
    for (int I = 1; I <= 1000; ++I) ASSERT_EQ(Y[I][1], Before[I][1]) << "row " << I;
}

TEST_F(Generation, AddNoise2AlternatesRealAndImaginaryParts) {
    for (int I = 1; I <= 900; ++I) {
        YRe[I][1] = I;
        YIm[I][1] = -I;
    }
    SetRandomSeed(7u);
    AddNoise2(900, 0.1L, YRe, YIm);
    std::mt19937 G(7u);
    for (int I = 1; I <= 900; ++I) {
        const Real URe = Draw(G);
        const Real UIm = Draw(G);
        ASSERT_TRUE(SameBits(YRe[I][1], ((URe - 0.5L) * 2) * 0.1L + I)) << "row " << I;
        ASSERT_TRUE(SameBits(YIm[I][1], ((UIm - 0.5L) * 2) * 0.1L + -I)) << "row " << I;
        ASSERT_LE(std::fabs(YRe[I][1] - I), 0.1L) << "row " << I;
        ASSERT_LE(std::fabs(YIm[I][1] + I), 0.1L) << "row " << I;
    }
    EXPECT_EQ(FirstWrittenRow(YRe, 901), 0);
    EXPECT_EQ(FirstWrittenRow(YIm, 901), 0);
}

struct Call {
    const char* Name;
    std::function<void(int N)> Run;
};

const Call AllRoutines[] = {
    {"Linear", [](int N) { Linear(N, X, Y); }},
    {"XShape", [](int N) { XShape(N, X, Y); }},
    {"LinPeriod1", [](int N) { LinPeriod1(N, X, Y); }},
    {"RandBox", [](int N) { RandBox(N, X, Y); }},
    {"CircleFull", [](int N) { CircleFull(N, X, Y); }},
    {"Paraboloid", [](int N) { Paraboloid(N, X, Y); }},
    {"CmplxLinear", [](int N) { CmplxLinear(N, 0.5L, -1, XRe, XIm, YRe, YIm); }},
    {"CmplxQuad", [](int N) { CmplxQuad(N, 0.5L, -1, XRe, XIm, YRe, YIm); }},
    {"CmplxPrincipleSqrt", [](int N) { CmplxPrincipleSqrt(N, 0.5L, -1, XRe, XIm, YRe, YIm); }},
    {"CmplxLog", [](int N) { CmplxLog(N, 0.5L, -1, XRe, XIm, YRe, YIm); }},
    {"AddNoise1", [](int N) { AddNoise1(N, 0.5L, Y); }},
    {"AddNoise2", [](int N) { AddNoise2(N, 0.5L, YRe, YIm); }},
};

bool NothingWritten() {
    for (const DataMatrix* M : {&X, &Y, &XRe, &XIm, &YRe, &YIm})
        if (FirstWrittenRow(*M) != 0) return false;
    return true;
}

TEST_F(Generation, SizeZeroWritesNothing) {
    for (const Call& C : AllRoutines) {
        EXPECT_NO_THROW(C.Run(0)) << C.Name;
        EXPECT_TRUE(NothingWritten()) << C.Name;
    }
}

TEST_F(Generation, FlagsLeftByEarlierWorkAreForgotten) {
    volatile Real Zero = 0;
    for (const Call& C : AllRoutines) {
        volatile Real R = 1 / Zero;
        (void)R;
        EXPECT_NO_THROW(C.Run(900)) << C.Name;
    }
}

TEST_F(Generation, DegenerateSizesFailBeforeWritingAnything) {
    struct Case {
        const char* Routine;
        int N;
        const char* Message;
    };
    const Case Cases[] = {
        {"Linear", 1, "Division by zero"},
        {"LinPeriod1", 1, "Division by zero"},
        {"CircleFull", 1, "Division by zero"},
        {"XShape", 2, "Division by zero"},
        {"XShape", 3, "Division by zero"},
        {"Paraboloid", 1, "Division by zero"},
        {"Paraboloid", 2, "Division by zero"},
        {"Paraboloid", -4, "Invalid floating point operation"},
        {"CmplxLinear", 1, "Division by zero"},
        {"CmplxQuad", 2, "Division by zero"},
        {"CmplxPrincipleSqrt", 2, "Division by zero"},
        {"CmplxLog", 1, "Division by zero"},
        {"CmplxLinear", -900, "Invalid floating point operation"},
        {"CmplxQuad", -1, "Invalid floating point operation"},
        {"CmplxPrincipleSqrt", -900, "Invalid floating point operation"},
        {"CmplxLog", -900, "Invalid floating point operation"},
    };
    for (const Case& K : Cases) {
        SetUp();
        const Call* C = nullptr;
        for (const Call& Candidate : AllRoutines)
            if (std::strcmp(Candidate.Name, K.Routine) == 0) C = &Candidate;
        ASSERT_NE(C, nullptr) << K.Routine;
        try {
            C->Run(K.N);
            ADD_FAILURE() << K.Routine << "(" << K.N << "): no error";
        } catch (const FloatError& E) {
            EXPECT_STREQ(E.what(), K.Message) << K.Routine << "(" << K.N << ")";
        }
        EXPECT_TRUE(NothingWritten()) << K.Routine << "(" << K.N << ")";
    }
}

TEST_F(Generation, NoiseThatOverflowsStopsBeforeStoring) {
    const Real Max = std::numeric_limits<Real>::max();
    for (int I = 1; I <= 4; ++I) Y[I][1] = Max;
    // Draws below 0.5 lower the value; the first one above overflows.
    std::mt19937 G(1u);
    int FirstUp = 1;
    while (Draw(G) <= 0.5L) ++FirstUp;
    ASSERT_LE(FirstUp, 4) << "pick a seed with a draw above 0.5 among the first four";
    SetRandomSeed(1u);
    try {
        AddNoise1(4, Max, Y);
        ADD_FAILURE() << "no error";
    } catch (const FloatError& E) {
        EXPECT_STREQ(E.what(), "Floating point overflow");
    }
    for (int I = 1; I < FirstUp; ++I) EXPECT_LT(Y[I][1], Max) << "row " << I;
    for (int I = FirstUp; I <= 4; ++I) EXPECT_EQ(Y[I][1], Max) << "row " << I;
}

}  // namespace
}  // namespace parvelin
