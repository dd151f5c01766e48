/*
 * Checks the distance coherence of complex samples and the complex distance matrix beneath it. The
 * samples are written into the fixture's separate matrices for real and imaginary parts, and
 * DistCoh returns a total and two shares through reference parameters. Expected values come from
 * small samples that can be worked by hand, from exact linear maps and from high-precision
 * constants. The last tests fix the error behaviour: a failing call leaves the outputs untouched,
 * and flags raised earlier do not count against the call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "core/FloatErrors.h"
#include "core/uVecMat.h"
#include "stats/uDistCorrMath.h"
#include "tests/support/FloatErrorCases.h"
#include "tests/support/NearValues.h"
#include "tests/support/SampleFill.h"
#include "tests/support/SampleMatrices.h"

namespace parvelin {
namespace {

using Cmplx = std::complex<Real>;

// The suites are named after the functions they test, which their own names
// would hide.
using DistCohFunction = ComplexSampleMatrices;
using CmplxData2DistFunction = ComplexSampleMatrices;

Cmplx Z(Real Re, Real Im = 0) { return Cmplx(Re, Im); }

// ReCoh and ImCoh split TotCoh and add up to it, except where all four part covariances vanish:
// then both are 0 even if TotCoh is not.
struct Example {
    const char* Name;
    std::vector<Cmplx> X, Y;
    Real TotCoh, ReCoh, ImCoh;
};

TEST_F(DistCohFunction, WorkedExamples) {
    // The real parts 0, 1, 0, 1 and imaginary parts 0, 0, 1, 1 have distance covariance 0 with
    // each other, so one share takes the whole total when Y is X, iX or conj X.
    const std::vector<Cmplx> Square = {Z(0), Z(1), Z(0, 1), Z(1, 1)};
    // Here the parts 0, 1, 0 and 0, 0, 2 are related. For Y = X the like parts have covariances
    // 16/81 and 64/81 and the two crossed pairs 8/81 each, so ReCoh is 80/96 = 5/6. Multiplying by
    // i exchanges the parts and with them the shares.
    const std::vector<Cmplx> Triangle = {Z(0), Z(1), Z(0, 2)};
    const Example Examples[] = {
        {"square, Y = X", Square, Square, 1, 1, 0},
        {"square, Y = iX", Square, {Z(0), Z(0, 1), Z(-1), Z(-1, 1)}, 1, 0, 1},
        {"square, Y = conj X", Square, {Z(0), Z(1), Z(0, -1), Z(1, -1)}, 1, 1, 0},
        {"triangle, Y = X", Triangle, Triangle, 1, 5.0L / 6, 1.0L / 6},
        {"triangle, Y = iX", Triangle, {Z(0), Z(0, 1), Z(-2)}, 1, 1.0L / 6, 5.0L / 6},
        {"triangle, Y = conj X", Triangle, {Z(0), Z(1), Z(0, -2)}, 1, 5.0L / 6, 1.0L / 6},
        {"real sample, Y = X", {Z(0), Z(1), Z(2), Z(3)}, {Z(0), Z(1), Z(2), Z(3)}, 1, 1, 0},
        {"Y = X squared", {Z(-1), Z(0), Z(1), Z(0, 1), Z(0, -1)}, {Z(1), Z(0), Z(1), Z(-1), Z(-1)}, 0.3107198327314335998760L,
         0.1553599163657167999380L, 0.1553599163657167999380L},
        // All four part covariances vanish: the shares stay unnormalised
        // instead of dividing 0 by 0.
        {"real factorial design", {Z(0), Z(1), Z(0), Z(1)}, {Z(0), Z(0), Z(1), Z(1)}, 0, 0, 0},
        {"factorial parts, dependent whole", Square, {Z(0), Z(1), Z(1), Z(0)}, 0.2810846377148202548547L, 0,
         0},
        {"one observation", {Z(1, 1)}, {Z(2, -1)}, 0, 0, 0},
    };
    for (const Example& E : Examples) {
        FillComplex(XRe, XIm, E.X);
        FillComplex(YRe, YIm, E.Y);
        // No expected value is negative, so an output that was never assigned shows up.
        Real TotCoh = -1, ReCoh = -1, ImCoh = -1;
        DistCoh(static_cast<int>(E.X.size()), 1, 1, XRe, XIm, YRe, YIm, TotCoh, ReCoh, ImCoh);
        ExpectClose(E.TotCoh, TotCoh, std::string(E.Name) + ", TotCoh");
        ExpectClose(E.ReCoh, ReCoh, std::string(E.Name) + ", ReCoh");
        ExpectClose(E.ImCoh, ImCoh, std::string(E.Name) + ", ImCoh");
    }
}

TEST_F(DistCohFunction, LinearMapOfAGridIsFullyCoherent) {
    // A 30×30 grid on [−1, 1]², real part outer, and w = (0.5 − i)·z: every
    // distance of Y is |0.5 − i| times that of X, so the total is 1; the
    // shares come from an independent 40-digit evaluation.
    const int N2 = 30;
    // The step is 2/29, and A lies one step before −1, so that I = 1 gives −1 and I = 30 gives 1.
    const Real B = (1 - Real(-1)) / (N2 - 1);
    const Real A = -1 - B;
    int K = 0;
    for (int I = 1; I <= N2; ++I)
        for (int J = 1; J <= N2; ++J) {
            ++K;
            XRe[K][1] = I * B + A;
            XIm[K][1] = J * B + A;
            // The complex product written out: (a + bi)(0.5 − i) has real part 0.5a + b and
            // imaginary part −a + 0.5b.
            YRe[K][1] = XRe[K][1] * 0.5L - XIm[K][1] * -1;
            YIm[K][1] = XRe[K][1] * -1 + XIm[K][1] * 0.5L;
        }
    Real TotCoh, ReCoh, ImCoh;
    DistCoh(N2 * N2, 1, 1, XRe, XIm, YRe, YIm, TotCoh, ReCoh, ImCoh);
    ExpectClose(1, TotCoh, "TotCoh");
    ExpectClose(0.1685452297591134172841L, ReCoh, "ReCoh");
    ExpectClose(0.8314547702408865827159L, ImCoh, "ImCoh");
}

TEST_F(CmplxData2DistFunction, ModulusOverAllComplexCoordinates) {
    // Observation 2 differs by 1 + 2i and 2 + 4i: distance sqrt(1 + 4 + 4 + 16).
    XRe[1][1] = 0, XIm[1][1] = 0, XRe[1][2] = 0, XIm[1][2] = 0;
    XRe[2][1] = 1, XIm[2][1] = 2, XRe[2][2] = 2, XIm[2][2] = 4;
    // Observation 3 differs from 1 by 1 + 2i and 2 + i, giving sqrt(10), and from 2 only by 3i in
    // the second coordinate, giving 3.
    XRe[3][1] = 1, XIm[3][1] = 2, XRe[3][2] = 2, XIm[3][2] = 1;
    XRe[1][3] = 1e100L;  // beyond P: must not count
    CmplxData2Dist(3, 2, XRe, XIm, D);
    EXPECT_EQ(D[1][2], 5);
    EXPECT_EQ(D[2][3], 3);
    EXPECT_EQ(D[1][3], std::sqrt(10.0L));
    for (int I = 1; I <= 3; ++I) {
        EXPECT_EQ(D[I][I], 0) << I;
        for (int J = 1; J <= 3; ++J) EXPECT_EQ(D[I][J], D[J][I]) << I << "," << J;
    }
}

TEST_F(DistCohFunction, FloatingPointErrorLeavesTheOutputsAlone) {
    struct Case {
        const char* Name;
        int N;
        std::vector<Cmplx> X, Y;
        const char* Message;
    };
    // The square of 1e3000 exceeds the range of Real, which ends near 1e4932. With 1e2000 the
    // squared distance 1e4000 still fits, and so does each variance, a quarter of it, but their
    // product near 1e7999 does not.
    const Case Cases[] = {
        {"no observations", 0, {}, {}, "Invalid floating point operation"},
        {"squared distances overflow", 2, {Z(0), Z(1, 1e3000L)}, {Z(0), Z(1)},
         "Floating point overflow"},
        {"product of the variances overflows", 2, {Z(0), Z(1e2000L)}, {Z(0), Z(0, 1e2000L)},
         "Floating point overflow"},
    };
    for (const Case& C : Cases) {
        FillComplex(XRe, XIm, C.X);
        FillComplex(YRe, YIm, C.Y);
        // Distinct values that no coherence can take reveal even a partial write before the error
        // is reported.
        Real TotCoh = 7, ReCoh = 8, ImCoh = 9;
        EXPECT_EQ(FloatErrorOf([&] { DistCoh(C.N, 1, 1, XRe, XIm, YRe, YIm, TotCoh, ReCoh, ImCoh); }), C.Message)
            << C.Name;
        EXPECT_EQ(TotCoh, 7) << C.Name;
        EXPECT_EQ(ReCoh, 8) << C.Name;
        EXPECT_EQ(ImCoh, 9) << C.Name;
    }
}

TEST_F(DistCohFunction, FlagsRaisedBeforeTheCallAreNotItsErrors) {
    volatile Real Zero = 0;
    // Leaves the invalid flag set on purpose: DistCoh would throw if it counted flags from before
    // its own work.
    volatile Real Stale = Zero / Zero;
    (void)Stale;
    FillComplex(XRe, XIm, {Z(0), Z(1), Z(0, 1), Z(1, 1)});
    FillComplex(YRe, YIm, {Z(0), Z(1), Z(0, 1), Z(1, 1)});
    Real TotCoh, ReCoh, ImCoh;
    DistCoh(4, 1, 1, XRe, XIm, YRe, YIm, TotCoh, ReCoh, ImCoh);
    ExpectClose(1, TotCoh, "TotCoh");
}

}  // namespace
}  // namespace parvelin
