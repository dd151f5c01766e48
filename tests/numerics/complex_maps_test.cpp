/*
 * Checks four maps that lay a square grid of complex points over −1 to 1 on both axes, apply a
 * function to each point and multiply the result by a complex coefficient. The maps write the
 * points to XRe and XIm and the responses to YRe and YIm, matrices that the tests share. Tests
 * that look for untouched cells therefore first fill all four with a marker, then call a map and
 * compare. Expected values cover the grid's layout, the branches chosen for root and logarithm,
 * and what remains after a floating-point error.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/FloatErrors.h"
#include "core/uVecMat.h"
#include "generation/uFunctGeneration.h"
#include "tests/support/FloatErrorCases.h"
#include "tests/support/SampleFill.h"

namespace parvelin {
namespace {

constexpr Real Ulp1 = 0x1p-63L;  // one unit in the last place just below 2
constexpr Real Mark = 12345.0L;  // a value no map ever computes

// Rows count from 1 and the maps use column 1. Contents survive from one test to the next, so a
// test may read only what it has filled or had computed itself.
DataMatrix XRe, XIm, YRe, YIm;

using Map = void (*)(int, Real, Real, DataMatrix&, DataMatrix&, DataMatrix&, DataMatrix&);

void MarkAll() {
    for (DataMatrix* M : {&XRe, &XIm, &YRe, &YIm}) FillAll(*M, Mark);
}

// The coefficient 1 + 0i leaves the responses equal to the points. 900 rows give 30 values per
// axis in steps of 2/29, so row 31, the first with the second real part, has −1 + 2/29 ≈
// −0.931034.
TEST(ComplexGrid, ThirtyPointsPerAxisRealPartOuter) {
    MarkAll();
    CmplxLinear(900, 1, 0, XRe, XIm, YRe, YIm);
    struct Row {
        int K;
        Real Re, Im;
    };
    const Row Exact[] = {
        {1, -1, -1},
        {30, -1, 1 - Ulp1},
        {900, 1 - Ulp1, 1 - Ulp1},
    };
    for (const Row& R : Exact) {
        EXPECT_EQ(XRe[R.K][1], R.Re) << "row " << R.K;
        EXPECT_EQ(XIm[R.K][1], R.Im) << "row " << R.K;
    }
    EXPECT_NEAR(XRe[31][1], -0.931034L, 1e-6L);
    EXPECT_EQ(XIm[31][1], -1.0L);
    for (int K = 1; K <= 900; ++K) {
        // An even number of points straddles the origin: the two middle values are about ±1/29.
        // The logarithm tests on 900 rows depend on this, as a zero real part is an error there.
        ASSERT_NE(XRe[K][1], 0.0L) << "row " << K;
        ASSERT_NE(XIm[K][1], 0.0L) << "row " << K;
        // Rows of one block of 30 share the real part, and the imaginary part repeats from block
        // to block. Row 65, for instance, is compared with row 61 for the real part and row 5 for
        // the imaginary part.
        ASSERT_TRUE(SameBits(XRe[K][1], XRe[(K - 1) / 30 * 30 + 1][1])) << "row " << K;
        ASSERT_TRUE(SameBits(XIm[K][1], XIm[(K - 1) % 30 + 1][1])) << "row " << K;
        ASSERT_TRUE(SameBits(XRe[K][2], Mark)) << "row " << K;
    }
    EXPECT_TRUE(SameBits(XRe[901][1], Mark));
    EXPECT_TRUE(SameBits(YRe[901][1], Mark));
}

TEST(ComplexMaps, ResponsesWithTheDefaultCoefficient) {
    struct Case {
        const char* Name;
        Map F;
        int K;
        Real Re, Im;
    };
    const Case Cases[] = {
        {"CmplxLinear", CmplxLinear, 1, -1.5L, 0.5L},
        {"CmplxLinear", CmplxLinear, 30, 0.5L, 1.5L},
        {"CmplxLinear", CmplxLinear, 31, -1.465517L, 0.431034L},
        {"CmplxLinear", CmplxLinear, 900, 1.5L, -0.5L},
        {"CmplxQuad", CmplxQuad, 1, 2, 1},
        {"CmplxQuad", CmplxQuad, 30, -2, -1},
        {"CmplxQuad", CmplxQuad, 31, 1.795482L, 1.064209L},
        {"CmplxQuad", CmplxQuad, 900, 2, 1},
        {"CmplxPrincipleSqrt", CmplxPrincipleSqrt, 1, -0.871139L, -1.004432L},
        {"CmplxPrincipleSqrt", CmplxPrincipleSqrt, 30, 1.326229L, 0.094252L},
        {"CmplxPrincipleSqrt", CmplxPrincipleSqrt, 31, -0.838503L, -1.002403L},
        {"CmplxPrincipleSqrt", CmplxPrincipleSqrt, 900, 1.004432L, -0.871139L},
        {"CmplxLog", CmplxLog, 1, 0.958685L, 0.046125L},
        {"CmplxLog", CmplxLog, 30, -0.612111L, -0.739273L},
        {"CmplxLog", CmplxLog, 31, 0.977157L, 0.098429L},
        {"CmplxLog", CmplxLog, 900, 0.958685L, 0.046125L},
    };
    for (const Case& C : Cases) {
        MarkAll();
        // The coefficient is 0.5 − i. Row 1 is z = −1 − i, so the linear map gives (0.5 − i)(−1 −
        // i) = −1.5 + 0.5i, and the quadratic one (0.5 − i) · 2i = 2 + i.
        C.F(900, 0.5L, -1, XRe, XIm, YRe, YIm);
        // The expected values are given to six decimals, so the tolerance is half a unit of the
        // sixth.
        EXPECT_NEAR(YRe[C.K][1], C.Re, 5e-7L) << C.Name << " row " << C.K;
        EXPECT_NEAR(YIm[C.K][1], C.Im, 5e-7L) << C.Name << " row " << C.K;
        EXPECT_TRUE(SameBits(YRe[901][1], Mark)) << C.Name;
        EXPECT_TRUE(SameBits(YIm[901][1], Mark)) << C.Name;
        EXPECT_TRUE(SameBits(YRe[C.K][2], Mark)) << C.Name;
    }
}

TEST(ComplexMaps, LogarithmTakesTheAngleOfTheQuotient) {
    // −1 − i and (1 − 2^-63)(1 + i) share the quotient 1; the two-argument
    // angle would set them π apart.
    CmplxLog(900, 0.5L, -1, XRe, XIm, YRe, YIm);
    EXPECT_NEAR(YRe[900][1], YRe[1][1], 4 * Ulp1);
    EXPECT_NEAR(YIm[900][1], YIm[1][1], 4 * Ulp1);
    CmplxLog(900, 1, 0, XRe, XIm, YRe, YIm);
    for (int K = 1; K <= 900; ++K) {
        // The angle is the arctangent of Im / Re and so stays strictly within ±π/2, even for
        // points with a negative real part.
        ASSERT_GT(YIm[K][1], -1.5707963267948966L) << "row " << K;
        ASSERT_LT(YIm[K][1], 1.5707963267948966L) << "row " << K;
    }
    EXPECT_NEAR(YRe[1][1], std::log(std::sqrt(2.0L)), 2 * Ulp1);
    EXPECT_NEAR(YIm[1][1], std::atan(1.0L), Ulp1);
}

TEST(ComplexMaps, PrincipalRootHasNonNegativeRealPartAndTheSignOfIm) {
    CmplxPrincipleSqrt(900, 1, 0, XRe, XIm, YRe, YIm);
    EXPECT_NEAR(YRe[1][1], 0.455090L, 5e-7L);
    EXPECT_NEAR(YIm[1][1], -1.098684L, 5e-7L);
    for (int K = 1; K <= 900; ++K) {
        const Real Re = YRe[K][1];
        const Real Im = YIm[K][1];
        ASSERT_GE(Re, 0) << "row " << K;
        // A zero imaginary part would make the sign ambiguous, but 30 points per axis have none.
        ASSERT_EQ(std::signbit(Im), XIm[K][1] < 0) << "row " << K;
        // Squaring the root gives z back.
        ASSERT_NEAR(Re * Re - Im * Im, XRe[K][1], 1e-17L) << "row " << K;
        ASSERT_NEAR(2 * Re * Im, XIm[K][1], 1e-17L) << "row " << K;
    }
}

TEST(ComplexMaps, LogarithmStopsAtTheFirstZeroRealPart) {
    struct Case {
        const char* Why;
        int N;
        int FailingRow;
    };
    // Three points per axis: row 4 is 0 − i, a quotient −1/0. Six points
    // make a 2 × 2 grid and read rows 5 and 6 as left there; a zero in
    // row 5 is z = 0, failing at the logarithm of the zero modulus.
    const Case Cases[] = {{"zero real part", 9, 4}, {"zero point", 6, 5}};
    for (const Case& C : Cases) {
        MarkAll();
        // Must follow MarkAll, which would overwrite the zeros. With 6 rows the grid fills rows 1
        // to 4 and this point survives; with 9 the grid rewrites row 5, and the error comes at row
        // 4 anyway.
        XRe[5][1] = 0;
        XIm[5][1] = 0;
        EXPECT_EQ(FloatErrorOf([&] { CmplxLog(C.N, 0.5L, -1, XRe, XIm, YRe, YIm); }), "Division by zero") << C.Why;
        for (int K = 1; K < C.FailingRow; ++K) {
            EXPECT_TRUE(std::isfinite(YRe[K][1]) && !SameBits(YRe[K][1], Mark)) << C.Why << " row " << K;
            EXPECT_TRUE(std::isfinite(YIm[K][1]) && !SameBits(YIm[K][1], Mark)) << C.Why << " row " << K;
        }
        // The failing row itself must still hold the marker, so neither part of a response may be
        // stored before the whole of it has been computed.
        for (int K = C.FailingRow; K <= MaxN; ++K) {
            ASSERT_TRUE(SameBits(YRe[K][1], Mark)) << C.Why << " row " << K;
            ASSERT_TRUE(SameBits(YIm[K][1], Mark)) << C.Why << " row " << K;
        }
    }
}

TEST(ComplexMaps, OtherMapsAcceptAZeroPoint) {
    // CmplxLog is left out because it raises an error at a zero real part.
    for (Map F : {CmplxLinear, CmplxQuad, CmplxPrincipleSqrt}) {
        MarkAll();
        EXPECT_NO_THROW(F(961, 0.5L, -1, XRe, XIm, YRe, YIm));  // 31 points: the centre is 0
        // The middle value on each axis is the 16th, −1 + 15 · 2/30 = 0, so the centre is row 15 ·
        // 31 + 16 = 481.
        EXPECT_EQ(XRe[481][1], 0.0L);
        EXPECT_EQ(XIm[481][1], 0.0L);
        EXPECT_EQ(YRe[481][1], 0.0L);
        EXPECT_EQ(YIm[481][1], 0.0L);
    }
    // On the negative real axis (row 16 is −1 + 0i) the root is +i.
    CmplxPrincipleSqrt(961, 1, 0, XRe, XIm, YRe, YIm);
    ASSERT_EQ(XRe[16][1], -1.0L);
    ASSERT_EQ(XIm[16][1], 0.0L);
    EXPECT_EQ(YRe[16][1], 0.0L);
    EXPECT_EQ(YIm[16][1], 1.0L);
}

}  // namespace
}  // namespace parvelin
