/*
 * Checks the sample generators and the noise routines against exact stored values, formulas and
 * the limits of what they may write. The tests share six matrices, which the fixture fills with
 * Mark, so a cell that still holds Mark was not written by the call under test. A test that runs
 * several sizes over one matrix fills it again between them, or rows left by a larger size would
 * count as written. The last tests run the routines through one table, with size zero, stale error
 * flags and degenerate sizes, and check the error raised and that no cell changed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <limits>

#include "core/FloatErrors.h"
#include "core/Random.h"
#include "core/uVecMat.h"
#include "generation/Noise.h"
#include "generation/uFunctGeneration.h"
#include "tests/support/FloatErrorCases.h"
#include "tests/support/SameBits.h"
#include "tests/support/SampleFill.h"

namespace parvelin {
namespace {

constexpr Real Ulp1 = 0x1p-63L;  // one unit in the last place just below 2
constexpr Real Mark = 12345.0L;  // a value no routine here ever computes

// At namespace scope so that the captureless lambdas of AllRoutines and the helper functions reach
// the same matrices as the tests.
DataMatrix X, Y, XRe, XIm, YRe, YIm;

// The first cell of rows From..To, columns 1..MaxV, that is not Mark; 0 if none.
int FirstWrittenRow(const DataMatrix& M, int From = 1, int To = MaxN) { return parvelin::FirstWrittenRow(M, Mark, From, To); }

// A value of a sample at a row, exactly as the generator gives it (printed
// once with %La from the generator's own output).
struct Golden {
    // Points to a shared matrix instead of copying it, so the cell is read when ExpectGolden runs,
    // after the generator.
    const DataMatrix* M;
    int I;
    int K;
    Real Value;
};

// Compares bits, not values, so that 0.0 and -0.0 count as different and a change in the last
// place fails.
void ExpectGolden(std::initializer_list<Golden> Values) {
    for (const Golden& G : Values) EXPECT_SAME_BITS((*G.M)[G.I][G.K], G.Value) << "row " << G.I << ", column " << G.K;
}

class Generation : public ::testing::Test {
protected:
    void SetUp() override {
        // Fills whole matrices, not just the rows a test will use, since the checks look for
        // writes up to row MaxN.
        for (DataMatrix* M : {&X, &Y, &XRe, &XIm, &YRe, &YIm}) FillAll(*M, Mark);
    }
};

TEST_F(Generation, LinearSpacesTheUnitIntervalAndCopiesExactly) {
    Linear(1000, X, Y);
    ExpectGolden({{&X, 1, 1, 0.0L},
                  {&X, 2, 1, 0x8.334052008334052p-13L},
                  {&X, 500, 1, 0xf.fbe65fd6ffbe66p-5L},
                  {&X, 999, 1, 0xf.fbe65fd6ffbe66p-4L},
                  {&X, 1000, 1, 1.0L}});
    for (int I = 1; I <= 1000; ++I) ASSERT_SAME_BITS(Y[I][1], X[I][1]) << "row " << I;
    EXPECT_EQ(FirstWrittenRow(X, 1001), 0);
    EXPECT_EQ(FirstWrittenRow(Y, 1001), 0);
    // The sample has one coordinate, so the second column must keep its fill.
    for (int I = 1; I <= 1000; ++I) ASSERT_SAME_BITS(X[I][2], Mark);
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
        // Without a new fill the 2000 rows of the first size would still stand when N = 5 is
        // checked for writes beyond row 4.
        SetUp();
        XShape(N, X, Y);
        for (const Row& R : Rows) {
            if (R.N != N) continue;
            EXPECT_EQ(X[R.I][1], R.X) << "N " << N << " row " << R.I;
            EXPECT_EQ(Y[R.I][1], R.Y) << "N " << N << " row " << R.I;
        }
        // Each half takes N / 2 rows, rounded down, so an odd size leaves its last row alone: N =
        // 5 writes rows 1 to 4.
        const int Written = N / 2 * 2;
        EXPECT_EQ(FirstWrittenRow(X, Written + 1), 0) << "N " << N;
        EXPECT_EQ(FirstWrittenRow(Y, Written + 1), 0) << "N " << N;
    }
    // Both halves share their abscissae.
    XShape(2000, X, Y);
    for (int I = 1; I <= 1000; ++I) ASSERT_SAME_BITS(X[I + 1000][1], X[I][1]) << "row " << I;
    // Row 1500 is the 500th of the falling half: X is 499/999, about 0.4995, and Y is one minus
    // that, about 0.5005.
    ExpectGolden({{&X, 1500, 1, 0xf.fbe65fd6ffbe66p-5L}, {&Y, 1500, 1, 0x8.020cd0148020cdp-4L}});
}

TEST_F(Generation, LinPeriod1UsesTheExtendedPi) {
    // The values follow x + sin(7πx). At row 777, x is 776/999, about 0.7768, the sine is about
    // -0.9807, and the sum is about -0.204.
    LinPeriod1(1000, X, Y);
    // The rounded 7π lies about 3e-19 below 7π, so its sine is about +3e-19:
    // the last value is a few units in the last place above 1. A less precise
    // pi lands farther off.
    ExpectGolden({{&Y, 1, 1, 0.0L},
                  {&Y, 2, 1, 0xb.c8478154b09f578p-9L},
                  {&Y, 500, 1, -0x8.01cd4c761ea64cep-4L},
                  {&Y, 777, 1, -0xd.0dd8c6a41e2969p-6L},
                  {&Y, 1000, 1, 0x8.000000000000003p-3L}});
}

TEST_F(Generation, CircleFullAlternatesHalvesAndKeepsSignedZeros) {
    CircleFull(1000, X, Y);
    // Odd rows lie on the upper half and even rows on the lower. Both ends of the circle have
    // height zero, so row 1 gives 0.0 and row 1000, being even, gives -0.0.
    ExpectGolden({{&X, 1, 1, -1.0L},
                  {&Y, 1, 1, 0.0L},
                  {&Y, 2, 1, -0x8.186de3447b9013ep-7L},
                  {&Y, 3, 1, 0xb.7163898c9d5edfbp-7L},
                  {&Y, 500, 1, -0xf.ffff79836e290fdp-4L},
                  {&X, 1000, 1, 1.0L},
                  {&Y, 1000, 1, -0.0L}});
    // Abscissae run from -1 to 1 in steps of 2/999, so row 501 is -1 + 1000/999, about 0.001001,
    // close to the top of the circle.
    EXPECT_NEAR(X[501][1], 0.001001L, 1e-6L);
    EXPECT_NEAR(Y[501][1], 0.9999995L, 1e-7L);
    for (int I = 1; I <= 1000; ++I) {
        ASSERT_NEAR(X[I][1] * X[I][1] + Y[I][1] * Y[I][1], 1.0L, 1e-17L) << "row " << I;
        // Reads the sign bit because a comparison with zero would miss the -0.0 of row 1000.
        ASSERT_EQ(std::signbit(Y[I][1]), I % 2 == 0) << "row " << I;
    }
}

TEST_F(Generation, CircleFullClampsTheOvershootOfTheLastAbscissa) {
    CircleFull(31, X, Y);
    // Rounding carries the last abscissa one unit past 1, where 1 - x² is negative and has no real
    // root. The height must then be exactly +0.0, the sign of an odd row.
    EXPECT_EQ(X[31][1], 1 + Ulp1);
    EXPECT_SAME_BITS(Y[31][1], 0.0L);
    EXPECT_EQ(FirstWrittenRow(Y, 32), 0);
}

TEST_F(Generation, ParaboloidFillsTheGridOuterFirst) {
    Paraboloid(900, X, Y);
    // Column 2 moves with each row and column 1 once every 30 rows. Row 467 is outer step 15 and
    // inner step 16, so Y is (1/29, 3/29) and X, the sum of their squares, is 10/841, about
    // 0.0119.
    ExpectGolden({{&Y, 1, 1, -1.0L},
                  {&Y, 1, 2, -1.0L},
                  {&X, 1, 1, 2.0L},
                  {&Y, 2, 1, -1.0L},
                  {&Y, 2, 2, -0xe.e58469ee58469efp-4L},
                  {&X, 2, 1, 0xe.ef420e009bda413p-3L},
                  {&Y, 31, 1, -0xe.e58469ee58469efp-4L},
                  {&Y, 31, 2, -1.0L},
                  {&X, 31, 1, 0xe.ef420e009bda413p-3L},
                  {&X, 467, 1, 0xc.2d0d16d4788acdcp-10L}});
    EXPECT_EQ(Y[900][1], 1 - Ulp1);
    EXPECT_EQ(Y[900][2], 1 - Ulp1);
    // Squaring the rounded end point doubles its error: 2(1 - u)² is 2 - 4u, with u for Ulp1 and
    // the term in u² too small to show.
    EXPECT_EQ(X[900][1], 2 - 4 * Ulp1);
    EXPECT_EQ(FirstWrittenRow(X, 901), 0);
    EXPECT_EQ(FirstWrittenRow(Y, 901), 0);
    for (int I = 1; I <= 900; ++I) ASSERT_SAME_BITS(X[I][2], Mark);
}

TEST_F(Generation, ThirtyPointsOnTheSymmetricIntervalMissZero) {
    // Column 2 of the first 30 grid rows runs through the spacing rule once.
    Paraboloid(900, X, Y);
    EXPECT_EQ(Y[1][2], -1.0L);
    EXPECT_EQ(Y[30][2], 1 - Ulp1);
    // With 30 points the step is 2/29, and the middle falls between rows 15 and 16: -1 + 28/29 is
    // -1/29 and -1 + 30/29 is 1/29.
    EXPECT_NEAR(Y[15][2], -1.0L / 29, 1e-18L);
    EXPECT_NEAR(Y[16][2], 1.0L / 29, 1e-18L);
    for (int J = 1; J <= 30; ++J) ASSERT_NE(Y[J][2], 0.0L) << "value " << J;
}

TEST_F(Generation, GridSideIsTheRoundedRootOfTheSize) {
    struct Case {
        int N, Side;
    };
    // Sizes on both sides of a rounding step: the root of 12 is 3.46 and gives 3, that of 13 is
    // 3.61 and gives 4. Rounding up makes the grid larger than the sample, so N = 13 fills 16 rows
    // of Y.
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
    // 3² + 4² = 25 can only come from the two values planted in row 901, which the grid of 900
    // rows does not reach.
    EXPECT_EQ(X[901][1], 25.0L);
    EXPECT_EQ(FirstWrittenRow(X, 904), 0);
    // Starts at row 902, since the test itself wrote row 901.
    EXPECT_EQ(FirstWrittenRow(Y, 902), 0);
}

TEST_F(Generation, RandBoxDrawsXThenYFromAFreshSeed) {
    // A draw before the call must not shift the sequence: the box reseeds.
    SetRandomSeed(4321u);
    Randomize();
    Random();
    RandBox(1000, X, Y);
    ExpectGolden({{&X, 1, 1, 0xc.48363f8p-4L},
                  {&Y, 1, 1, 0x9.d04c3d3p-4L},
                  {&X, 1000, 1, 0x8.f22932ap-5L},
                  {&Y, 1000, 1, 0xc.1072b63p-4L}});
    for (int I = 1; I <= 1000; ++I)
        ASSERT_TRUE(X[I][1] >= 0 && X[I][1] < 1 && Y[I][1] >= 0 && Y[I][1] < 1) << "row " << I;
    EXPECT_EQ(FirstWrittenRow(X, 1001), 0);
}

TEST_F(Generation, AddNoise1AddsScaledCentredDrawsInOrder) {
    struct Case {
        Real A;
        Real First, Second, Last;  // rows 1, 2 and 1000
    };
    // Y starts at 0 in row 1, so the first value is noise alone: 0.1723 / 0.5, -0.1034 / -0.3 and
    // 0.0345 / 0.1 all give the same factor, about 0.3446.
    const Case Cases[] = {
        {0.5L, 0xb.069ca04p-6L, 0xf.b71ff8ea9613eafp-6L, 0xb.9f7b05900000003p-3L},
        {-0.3L, -0xd.3b2259e66666667p-7L, -0xe.253cf6f7a0a4f7p-7L, 0xb.a705f9533333339p-4L},
        {0.1L, 0x8.d216e699999999ap-8L, 0x8.a4817d6ec5c16f8p-7L, 0x8.b97f011ccccccdp-3L},
    };
    for (const Case& C : Cases) {
        LinPeriod1(1000, X, Y);
        const DataMatrix Before = Y;
        // Seeding again for each amplitude repeats the same draws, so the cases differ by their
        // scale alone.
        SetRandomSeed(99u);
        AddNoise1(1000, C.A, Y);
        ExpectGolden({{&Y, 1, 1, C.First}, {&Y, 2, 1, C.Second}, {&Y, 1000, 1, C.Last}});
        for (int I = 1; I <= 1000; ++I)
            ASSERT_LE(std::fabs(Y[I][1] - Before[I][1]), std::fabs(C.A) * (1 + Ulp1)) << "A " << C.A << " row " << I;
        EXPECT_EQ(FirstWrittenRow(Y, 1001), 0);
    }
}

TEST_F(Generation, NoiseOfAmplitudeZeroChangesNoValue) {
    CircleFull(1000, X, Y);
    const DataMatrix Before = Y;
    AddNoise1(1000, 0, Y);
    // Compares values, not bits: adding a zero may turn the -0.0 of row 1000 into 0.0, which is
    // still equal.
    for (int I = 1; I <= 1000; ++I) ASSERT_EQ(Y[I][1], Before[I][1]) << "row " << I;
}

TEST_F(Generation, AddNoise2AlternatesRealAndImaginaryParts) {
    for (int I = 1; I <= 900; ++I) {
        // Opposite signs tell the two parts apart, so noise stored in the wrong matrix would show
        // at once.
        YRe[I][1] = I;
        YIm[I][1] = -I;
    }
    SetRandomSeed(7u);
    AddNoise2(900, 0.1L, YRe, YIm);
    ExpectGolden({{&YRe, 1, 1, 0xe.a4e968966666666p-4L},
                  {&YIm, 1, 1, -0x8.6fae91f9999999ap-3L},
                  {&YRe, 900, 1, 0xe.1014167dce66666p+6L},
                  {&YIm, 900, 1, -0xe.105a3b1aef33333p+6L}});
    for (int I = 1; I <= 900; ++I) {
        ASSERT_LE(std::fabs(YRe[I][1] - I), 0.1L) << "row " << I;
        ASSERT_LE(std::fabs(YIm[I][1] + I), 0.1L) << "row " << I;
    }
    EXPECT_EQ(FirstWrittenRow(YRe, 901), 0);
    EXPECT_EQ(FirstWrittenRow(YIm, 901), 0);
}

// Brings routines with different parameters under one signature, so that a loop can vary the size
// alone; the other arguments are fixed in the table.
struct Call {
    const char* Name;
    std::function<void(int N)> Run;
};

// The degenerate cases look routines up by these names, so a name changed here must change there
// too.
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
    // Looks at all six matrices, including those the routine was not given.
    for (const DataMatrix* M : {&X, &Y, &XRe, &XIm, &YRe, &YIm})
        if (FirstWrittenRow(*M) != 0) return false;
    return true;
}

TEST_F(Generation, SizeZeroWritesNothing) {
    // No new fill between routines: each must leave the fill intact, so one that writes also makes
    // the checks after it fail.
    for (const Call& C : AllRoutines) {
        EXPECT_NO_THROW(C.Run(0)) << C.Name;
        EXPECT_TRUE(NothingWritten()) << C.Name;
    }
}

TEST_F(Generation, FlagsLeftByEarlierWorkAreForgotten) {
    // Volatile keeps the compiler from working out or dropping the division, which has to run to
    // raise the divide-by-zero flag.
    volatile Real Zero = 0;
    for (const Call& C : AllRoutines) {
        // Divides again before each routine, so that each one starts with the flag raised and not
        // just the first.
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
    // One point per line leaves a step divided by zero: XShape(3) has 3 / 2 = 1 row per half, and
    // Paraboloid(2) rounds 1.41 to a side of 1. For Paraboloid(-4) the root itself is invalid.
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
        // Stops on a name that AllRoutines lacks, before the null pointer is used.
        ASSERT_NE(C, nullptr) << K.Routine;
        EXPECT_EQ(FloatErrorOf([&] { C->Run(K.N); }), K.Message) << K.Routine << "(" << K.N << ")";
        EXPECT_TRUE(NothingWritten()) << K.Routine << "(" << K.N << ")";
    }
}

TEST_F(Generation, NoiseThatOverflowsStopsBeforeStoring) {
    const Real Max = std::numeric_limits<Real>::max();
    for (int I = 1; I <= 4; ++I) Y[I][1] = Max;
    // Draws below 0.5 lower the value; the first one above overflows. Of
    // seed 1 the first draw is 0.417, the second 0.997.
    const int FirstUp = 2;
    SetRandomSeed(1u);
    EXPECT_EQ(FloatErrorOf([&] { AddNoise1(4, Max, Y); }), "Floating point overflow");
    // Row 1 was stored before the failure and stays lowered: an overflow midway does not undo
    // earlier rows.
    for (int I = 1; I < FirstUp; ++I) EXPECT_LT(Y[I][1], Max) << "row " << I;
    // Row 2 must still hold Max and not infinity, which shows that the sum is checked before it is
    // stored; rows 3 and 4 are never reached.
    for (int I = FirstUp; I <= 4; ++I) EXPECT_EQ(Y[I][1], Max) << "row " << I;
}

}  // namespace
}  // namespace parvelin
