/*
 * Checks the similarity correlation from its parts up to the whole, against reference digits.
 * Data2Sim turns a sample into a matrix of kernel similarities, UnbiasedDoubleCenter centres such
 * a matrix, and SimCorr returns the correlation and hands back XY, XX and YY through references.
 * The tests work in the fixture's matrices X, Y and A, whose rows and columns are indexed from 1.
 * The later tests run tables of cases through one helper and cover ordinary samples, samples with
 * no variance, and floating-point errors.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/Elementary.h"
#include "core/FloatErrors.h"
#include "stats/Centring.h"
#include "stats/uSimCorrMath.h"
#include "tests/support/FloatErrorCases.h"
#include "tests/support/NearValues.h"
#include "tests/support/LeadingBlock.h"
#include "tests/support/SampleFill.h"
#include "tests/support/SampleMatrices.h"

namespace parvelin {
namespace {

// The suites are named after the functions they test, which their own names
// would hide.
using Data2SimFunction = SampleMatrices;
using UnbiasedDoubleCenterFunction = SampleMatrices;

const std::vector<Real> Steps = {0, 1, 2, 3};
const std::vector<Real> Squares = {0, 1, 4, 9};

// The points are 0, 1, 4 and 9 with exponent 2 and scale 1, so an entry is exp(-d²). Between 0 and
// 1 that is exp(-1), between 1 and 4 exp(-9), and between 0 and 4 exp(-16).
TEST_F(Data2SimFunction, GaussianKernelWithTheCut) {
    FillColumn(Y, 1, Squares);
    A[1][5] = 42;  // outside the 4×4 block
    Data2Sim(4, 1, 2, 1, Y, A);
    const Real E1 = 0.3678794412L;
    const Real E9 = 0.0001234098041L;
    const Real E16 = 1.125351747e-7L;
    // Squared distances to the fourth observation are 81, 64 and 25: cut to 0.
    const Real Expected[4][4] = {
        {1, E1, E16, 0},
        {E1, 1, E9, 0},
        {E16, E9, 1, 0},
        {0, 0, 0, 1},
    };
    for (int I = 1; I <= 4; ++I)
        for (int J = 1; J <= 4; ++J) ExpectDigits(A[I][J], Expected[I - 1][J - 1], "entry");  // 0 exactly
    // The marker lies in row 1 just past the four columns in use, so a loop that ran one column
    // too far would overwrite it.
    EXPECT_EQ(A[1][5], 42);
}

// The rows are (0,0), (4,2) and (4,3), with squared distances 16 + 4 = 20, 16 + 9 = 25 and 1. The
// value 20 itself must survive and only larger ones become 0, so a change from > to >= in the cut
// would fail here.
TEST_F(Data2SimFunction, CutIsStrictAtTwenty) {
    FillColumn(X, 1, {0, 4, 4});
    FillColumn(X, 2, {0, 2, 3});
    Data2Sim(3, 2, 2, 1, X, A);
    EXPECT_EQ(A[1][2], Exp(-20));  // squared distance exactly 20
    ExpectDigits(A[1][2], 2.061153622e-9L, "at 20");
    EXPECT_EQ(A[2][1], A[1][2]);
    EXPECT_EQ(A[1][3], 0);  // 25
    EXPECT_EQ(A[2][3], Exp(-1));
}

// Exponent 1 means the squared distance is raised to the power 1/2, the non-integral case. With
// scale 2 an entry is exp(-d/2): the distances 1, 3 and 2 give exp(-0.5), exp(-1.5) and exp(-1).
TEST_F(Data2SimFunction, NonIntegralHalfExponent) {
    FillColumn(X, 1, {0, 1, 3});
    Data2Sim(3, 1, 1, 2, X, A);
    ExpectDigits(A[1][2], 0.6065306597L, "(1,2)");
    ExpectDigits(A[1][3], 0.2231301601L, "(1,3)");
    ExpectDigits(A[2][3], 0.3678794412L, "(2,3)");
    EXPECT_EQ(A[3][1], A[1][3]);
}

TEST_F(UnbiasedDoubleCenterFunction, SymmetricWithZeroTraceAndZeroSums) {
    FillColumn(X, 1, Steps);
    Data2Sim(4, 1, 2, 1, X, A);
    SquareMatrix<Real> C = LeadingBlock(4, A);
    UnbiasedDoubleCenter(C);
    const Real FirstRow[4] = {0.09193900784L, 0.1778139393L, -0.171749863L, -0.0980030842L};
    for (int J = 1; J <= 4; ++J) ExpectDigits(C(1, J), FirstRow[J - 1], "first row");
    Real Trace = 0;
    for (int I = 1; I <= 4; ++I) {
        Trace += C(I, I);
        Real RowSum = 0;
        for (int J = 1; J <= 4; ++J) {
            // Symmetry is asked for exactly, while the sums below are allowed rounding error.
            EXPECT_EQ(C(I, J), C(J, I));
            RowSum += C(I, J);
        }
        EXPECT_NEAR(RowSum, 0, 1e-18L);
    }
    EXPECT_NEAR(Trace, 0, 1e-18L);
}

struct SimCorrCase {
    const char* Name;
    int N;
    Real Alpha;
    Real SX;
    Real SY;
    std::vector<Real> XValues;
    std::vector<Real> YValues;
};

class SimCorrFunction : public SampleMatrices {
protected:
    // Fills both single columns anew for each case, then passes one coordinate a side. XY, XX and
    // YY are written by SimCorr alone, so a caller can preset them and see whether they were
    // touched.
    Real RunSimCorr(const SimCorrCase& C, Real& XY, Real& XX, Real& YY) {
        FillColumn(X, 1, C.XValues);
        FillColumn(Y, 1, C.YValues);
        return SimCorr(C.N, 1, 1, C.Alpha, C.SX, C.SY, X, Y, XY, XX, YY);
    }
};

TEST_F(SimCorrFunction, ReferenceValues) {
    struct Case {
        SimCorrCase Run;
        Real XY;
        Real XX;
        Real YY;
        Real Result;
    };
    // V recurs because the kernel sees only distances over scale: -X has the distances of X, and
    // 2X with SY = 4 gives (2d)²/4 = d². Both therefore share X's similarities and correlate to 1.
    const Real V = 0.01951453695L;  // the variance of the centred similarities of 0, 1, 2, 3
    const Case Cases[] = {
        {{"Y = X squared", 4, 2, 1, 1, Steps, Squares}, 0.008178083889L, V, 0.009866305457L, 0.5893796783L},
        {{"Y = -X", 4, 2, 1, 1, Steps, {0, -1, -2, -3}}, V, V, V, 1},
        {{"Y = 2X, SY = 4", 4, 2, 1, 4, Steps, {0, 2, 4, 6}}, V, V, V, 1},
        {{"Alpha 1, negative", 3, 1, 2, 0.5L, {0, 1, 3}, {0, 2, 1}},
         -0.00359468004L, 0.01110630625L, 0.001352454041L, -0.9275005162L},
    };
    for (const Case& C : Cases) {
        Real XY, XX, YY;
        const Real Result = RunSimCorr(C.Run, XY, XX, YY);
        ExpectDigits(Result, C.Result, C.Run.Name);
        ExpectDigits(XY, C.XY, C.Run.Name);
        ExpectDigits(XX, C.XX, C.Run.Name);
        ExpectDigits(YY, C.YY, C.Run.Name);
    }
}

// A similarity matrix with one value on the diagonal and one value off it centres to zero, since
// zero trace and zero row sums leave nothing else. Equal observations, two observations, exponent
// 0 and a scale so small that d²/1e-9 passes the cut all produce such a matrix.
TEST_F(SimCorrFunction, DegenerateSamplesGiveZero) {
    const SimCorrCase Cases[] = {
        {"all observations of X equal", 4, 2, 1, 1, {2, 2, 2, 2}, Squares},
        {"two observations", 2, 2, 1, 1, {0, 1}, {0, 5}},
        {"Alpha 0", 4, 0, 1, 1, Steps, Squares},
        {"every pair cut", 4, 2, 1e-9L, 1, Steps, Squares},
    };
    for (const SimCorrCase& C : Cases) {
        Real XY, XX, YY;
        EXPECT_EQ(RunSimCorr(C, XY, XX, YY), 0) << C.Name;
        // Once one variance is below EPS the guard clears both.
        EXPECT_EQ(XX, 0) << C.Name;
        EXPECT_EQ(YY, 0) << C.Name;
        EXPECT_NEAR(XY, 0, 1e-15L) << C.Name;
    }
}

TEST_F(SimCorrFunction, FloatingPointErrorsLeaveTheOutputsAlone) {
    struct Case {
        SimCorrCase Run;
        const char* Message;
    };
    const Case Cases[] = {
        {{"zero scale", 3, 2, 0, 1, {0, 1, 2}, {0, 1, 2}}, "Division by zero"},
        {{"one observation", 1, 2, 1, 1, {0}, {0}}, "Invalid floating point operation"},
        {{"negative Alpha, coinciding observations", 3, -2, 1, 1, {0, 1, 1}, {0, 1, 2}}, "Division by zero"},
        {{"negative Alpha with a non-integral half, coinciding observations", 3, -1, 1, 1, {0, 1, 1}, {0, 1, 2}},
         "Invalid argument"},
        {{"negative scale, far points", 3, 2, -1, 1, {0, 1, 200}, {0, 1, 2}}, "Floating point overflow"},
        // Row 1 overflows, row 3 divides by zero: the earlier row is reported.
        {{"first failing row", 4, -2, -1e-12L, 1, {0, 1000, 5, 5}, {0, 1, 2, 3}}, "Floating point overflow"},
        {{"zero scale of Y", 3, 2, 1, 0, {0, 1, 2}, {0, 1, 2}}, "Division by zero"},
    };
    for (const Case& C : Cases) {
        // The 7s are markers: an error must surface before any output is assigned. In the
        // far-points case, for instance, 200² over a scale of -1 asks for exp(40000), beyond the
        // range of Real.
        Real XY = 7, XX = 7, YY = 7;
        EXPECT_EQ(FloatErrorOf([&] { RunSimCorr(C.Run, XY, XX, YY); }), C.Message) << C.Run.Name;
        EXPECT_EQ(XY, 7) << C.Run.Name;
        EXPECT_EQ(XX, 7) << C.Run.Name;
        EXPECT_EQ(YY, 7) << C.Run.Name;
    }
}

}  // namespace
}  // namespace parvelin
