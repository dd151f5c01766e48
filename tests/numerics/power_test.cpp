/*
 * Holds Power to exact results, to the order of its multiplications and to the way it reports
 * errors. Whole exponents up to 2147483647 in magnitude are multiplied out, and other exponents go
 * through the logarithm. Arithmetic errors stay in the floating-point flags until RaiseFloatErrors
 * turns them into a message, so the flags are cleared before each call whose flags are checked
 * afterwards.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "core/FloatErrors.h"
#include "stats/uSimCorrMath.h"
#include "tests/support/FloatErrorCases.h"

namespace parvelin {
namespace {

// Evaluated by the library at run time: the compiler folds constant
// arguments with a correct rounding that the library's exp can miss by an ulp.
Real ThroughLogarithm(volatile Real Base, volatile Real Exponent) { return std::exp(Exponent * std::log(Base)); }

TEST(Power, CasesInTheirOrder) {
    struct Case {
        const char* Name;
        Real Base;
        Real Exponent;
        Real Expected;
    };
    const Case Cases[] = {
        {"zero exponent", 5, 0, 1},
        {"zero to the zero", 0, 0, 1},
        {"negative base, zero exponent", -3, 0, 1},
        {"zero base, positive fraction", 0, 2.5L, 0},
        {"zero base, positive integer", 0, 3, 0},
        {"integral exponent", 2, 10, 1024},
        {"negative base, odd exponent", -2, 3, -8},
        {"negative base, negative even exponent", -2, -2, 0.25L},
        {"exponent 1 returns the base", 0.1L, 1, 0.1L},
        {"exponent -1 is the reciprocal", 3, -1, 1 / 3.0L},
        {"largest integral exponent", -1, 2147483647.0L, -1},
        {"most negative integral exponent", -1, -2147483647.0L, -1},
        {"fraction through the logarithm", 2, 0.5L, ThroughLogarithm(2, 0.5L)},
        {"integral exponent beyond the range, through the logarithm", 1.0000000001L, 2147483648.0L,
         ThroughLogarithm(1.0000000001L, 2147483648.0L)},
    };
    for (const Case& C : Cases) {
        // A flag left by earlier arithmetic would otherwise be charged to this case.
        ClearFloatErrors();
        EXPECT_EQ(Power(C.Base, C.Exponent), C.Expected) << C.Name;
        EXPECT_NO_THROW(RaiseFloatErrors()) << C.Name;
    }
}

TEST(Power, RepeatedSquaringRunsFromTheLowestBit) {
    // 7 = 111b: Result = B, then B·B², then B³·B⁴. Powering from the highest
    // bit, (B³)²·B, rounds differently for this base.
    const Real B = 1.1L;
    const Real B2 = B * B;
    const Real B3 = B * B2;
    const Real B4 = B2 * B2;
    EXPECT_EQ(Power(B, 7), B3 * B4);
    EXPECT_NE(Power(B, 7), (B3 * B3) * B);
}

// Squaring the base once more after the last bit would leave the result right but overflow on the
// unused square, so it is the flag check that catches it.
TEST(Power, NoSquareBeyondTheLastBitUsed) {
    ClearFloatErrors();
    EXPECT_EQ(Power(LDBL_MAX, 1), LDBL_MAX);
    EXPECT_NO_THROW(RaiseFloatErrors());
}

// A negative base has no real logarithm, so (-1)^2147483649 is refused although its value would be
// -1. Zero to a negative fraction is also an invalid argument, whereas the next test expects zero
// to the power -1 to be a division by zero.
TEST(Power, InvalidArgument) {
    struct Case {
        const char* Name;
        Real Base;
        Real Exponent;
    };
    const Case Cases[] = {
        {"negative base, fraction", -2, 0.5L},
        {"negative base, integral exponent beyond the range", -1, 2147483649.0L},
        {"zero base, negative fraction", 0, -0.5L},
    };
    for (const Case& C : Cases) {
        EXPECT_EQ(FloatErrorOf([&] { Power(C.Base, C.Exponent); }), "Invalid argument") << C.Name;
    }
}

TEST(Power, ArithmeticErrorsAreLeftInTheFlags) {
    struct Case {
        const char* Name;
        Real Base;
        Real Exponent;
        const char* Message;
    };
    const Case Cases[] = {
        {"zero base, negative integral exponent", 0, -1, "Division by zero"},
        {"integral overflow", 2, 20000, "Floating point overflow"},
        {"overflow through the logarithm", 10, 5000.5L, "Floating point overflow"},
    };
    for (const Case& C : Cases) {
        ClearFloatErrors();
        // The result is dropped because only the flag matters. 2^20000 lies beyond the long double
        // range, which ends near 2^16384.
        Power(C.Base, C.Exponent);
        EXPECT_EQ(FloatErrorOf(RaiseFloatErrors), C.Message) << C.Name;
    }
}

}  // namespace
}  // namespace parvelin
