/*
 * Checks the similarity matrix of complex samples and the coherences built on it against reference
 * values, a vanishing variance and floating-point errors. Samples are written as complex vectors
 * and split by FillComplex into the fixture's real and imaginary matrices, which SimCoh then
 * reads. Outputs start at 7, a value that shows whether a call wrote to them. The matrices keep
 * their contents after a run, and one test relies on that to call SimCorr on the same data.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "core/FloatErrors.h"
#include "stats/ReferenceLoops.h"
#include "stats/uSimCorrMath.h"
#include "tests/support/FloatErrorCases.h"
#include "tests/support/NearValues.h"
#include "tests/support/SampleFill.h"
#include "tests/support/SampleMatrices.h"

namespace parvelin {
namespace {

using Complex = std::complex<Real>;
using Sample = std::vector<Complex>;

const Complex J(0, 1);
const Sample Corners = {0, 1, 2.0L * J, 1.0L + J};  // X = (0, 1, 2i, 1 + i)

struct Coherence {
    Real TotCoh;
    Real ReCoh;
    Real ImCoh;
    Real TotCovar;
};

// The suites are named after the functions they test, which their own names
// would hide.
using CmplxData2SimFunction = ComplexSampleMatrices;

class SimCohFunction : public ComplexSampleMatrices {
protected:
    // Runs SimCoh on N observations of one column each. X and Y must hold the N values that the
    // call reads.
    Coherence RunSimCoh(int N, Real Alpha, Real SX, Real SY, const Sample& X, const Sample& Y) {
        FillComplex(XRe, XIm, X);
        FillComplex(YRe, YIm, Y);
        Coherence C{7, 7, 7, 7};
        SimCoh(N, 1, 1, Alpha, SX, SY, XRe, XIm, YRe, YIm, C.TotCoh, C.ReCoh, C.ImCoh, C.TotCovar);
        return C;
    }
};

// Each entry is exp(-|difference|²) here, with exponent 2 and scale 1. From the first observation,
// 0, the squared moduli are 0, 1, 4 and 2, giving 1, e^-1, e^-4 and e^-2. Entry (2,3) has |1 -
// 2i|² = 5 and so e^-5. Symmetry is required exactly, not just to the digits.
TEST_F(CmplxData2SimFunction, ModuliOfComplexDifferences) {
    FillComplex(XRe, XIm, Corners);
    CmplxData2Sim(4, 1, 2, 1, XRe, XIm, D);
    const Real FirstRow[4] = {1, 0.3678794412L, 0.01831563889L, 0.1353352832L};
    for (int K = 1; K <= 4; ++K) {
        ExpectDigits(D[1][K], FirstRow[K - 1], "first row");
        EXPECT_EQ(D[K][1], D[1][K]);
    }
    ExpectDigits(D[2][3], 0.006737946999L, "(2,3)");
}

TEST_F(SimCohFunction, ReferenceValues) {
    struct Case {
        const char* Name;
        Sample X;
        Sample Y;
        Coherence Expected;
    };
    Sample Rotated, Squared;
    for (const Complex& Z : Corners) {
        Rotated.push_back((0.5L - J) * Z);
        Squared.push_back(Z * Z);
    }
    // In the first case the parts add up to the total, -0.53278 + 1.52993 = 0.99715, so a single
    // part can be negative or exceed 1. Equal observations of X have no variance, and the
    // coherences must then be 0 rather than the outcome of 0 / 0.
    const Case Cases[] = {
        {"Y = (0.5 - i) X", Corners, Rotated, {0.997150998L, -0.5327794353L, 1.529930433L, 0.008252637993L}},
        // The shares sum to a negative value and stay unnormalised.
        {"Y = X squared", Corners, Squared, {0.634791734L, -0.01187354547L, 0.005891859451L, 0.00627217876L}},
        {"real samples", {0, 1, 2, 3}, {0, 1, 4, 9}, {0.5893796783L, 0.5893796783L, 0, 0.008178083889L}},
        {"all observations of X equal", {J, J, J, J}, Rotated, {0, 0, 0, 0}},
    };
    for (const Case& C : Cases) {
        const Coherence Actual = RunSimCoh(4, 2, 1, 1, C.X, C.Y);
        ExpectDigits(Actual.TotCoh, C.Expected.TotCoh, C.Name);
        ExpectDigits(Actual.ReCoh, C.Expected.ReCoh, C.Name);
        ExpectDigits(Actual.ImCoh, C.Expected.ImCoh, C.Name);
        ExpectDigits(Actual.TotCovar, C.Expected.TotCovar, C.Name);
    }
}

TEST_F(SimCohFunction, VanishingVarianceKeepsTheCovariance) {
    // Similarities all close to 1: the variance of X falls below EPS while the
    // covariance stays non-zero. Real samples give SimCorr's XY exactly.
    const Sample X = {0, 0.01L, 0.02L, 0.03L};
    const Sample Y = {0, 1, 4, 9};
    const Coherence C = RunSimCoh(4, 2, 1, 1, X, Y);
    Real XY, XX, YY;
    // Reads XRe and YRe as RunSimCoh left them, so it has to come after that call. The largest
    // distance in X is 0.03, which puts every similarity of X at about 0.9991 or higher.
    SimCorr(4, 1, 1, 2, 1, 1, XRe, YRe, XY, XX, YY);
    // These two assertions confirm that the data really produce a zero variance beside a non-zero
    // covariance; without them the checks below could pass for another reason.
    ASSERT_EQ(XX, 0);
    ASSERT_NE(XY, 0);
    EXPECT_EQ(C.TotCovar, XY);
    EXPECT_EQ(C.TotCoh, 0);
    EXPECT_EQ(C.ReCoh, 0);
    EXPECT_EQ(C.ImCoh, 0);
}

TEST_F(SimCohFunction, FloatingPointErrorsLeaveTheCoherencesAlone) {
    struct Case {
        const char* Name;
        Real Alpha;
        Real SX;
        Sample X;
        const char* Message;
        bool TotalKnown;  // the error comes after the total covariance
    };
    // With scale -1 the exponent turns positive: the point 200i lies 200 from 0, and e^40000 is
    // far beyond the long double range. In the last case neighbouring complex observations are 1
    // apart, so the total is finite, but their real parts are all 0 and 0^-2 divides by zero.
    const Case Cases[] = {
        {"zero scale", 2, 0, Corners, "Division by zero", false},
        {"negative scale, far points", 2, -1, {0, 1, 200.0L * J, 1}, "Floating point overflow", false},
        // Distinct complex observations whose real parts coincide: the error
        // comes from the similarities of the parts.
        {"negative Alpha, coinciding real parts", -2, 1, {0, J, 2.0L * J, 3.0L * J}, "Division by zero", true},
    };
    for (const Case& C : Cases) {
        FillComplex(XRe, XIm, C.X);
        FillComplex(YRe, YIm, Corners);
        // The call ends in an error, so an output still equal to 7 was never written.
        Real TotCoh = 7, ReCoh = 7, ImCoh = 7, TotCovar = 7;
        EXPECT_EQ(FloatErrorOf([&] {
                      SimCoh(4, 1, 1, C.Alpha, C.SX, 1, XRe, XIm, YRe, YIm, TotCoh, ReCoh, ImCoh, TotCovar);
                  }),
                  C.Message)
            << C.Name;
        EXPECT_EQ(TotCoh, 7) << C.Name;
        EXPECT_EQ(ReCoh, 7) << C.Name;
        EXPECT_EQ(ImCoh, 7) << C.Name;
        if (C.TotalKnown) {
            // The total covariance is handed on as soon as it is known.
            ReferenceLoops Loops;
            const Moments Total = Loops.SimCohTotal(ViewOf(4, 1, XRe, XIm), ViewOf(4, 1, YRe, YIm), C.Alpha, C.SX, 1);
            EXPECT_EQ(TotCovar, Total.XY) << C.Name;
            // Makes sure the total was really written and does not merely equal the starting
            // value.
            EXPECT_NE(TotCovar, 7) << C.Name;
        } else {
            EXPECT_EQ(TotCovar, 7) << C.Name;
        }
    }
}

}  // namespace
}  // namespace parvelin
