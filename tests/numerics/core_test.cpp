/*
 * Checks three foundations of the numeric code: matrices indexed from 1 lie row after row in
 * memory, floating-point status flags become error messages, and random draws are reproducible.
 * The flag tests work on shared floating-point status, so they clear it before the operations or
 * before the check. A seed given to SetRandomSeed takes effect through Randomize, after which
 * Random delivers the draws.
 */
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>
#include <vector>

#include "core/FloatErrors.h"
#include "core/Random.h"
#include "core/uVecMat.h"
#include "tests/support/FloatErrorCases.h"

namespace parvelin {
namespace {

TEST(OneBased, FirstIndexIsOneAndRowsAreContiguous) {
    static DataMatrix M;
    M[1][1] = 1.5L;
    M[2][MaxV] = 2.5L;
    EXPECT_EQ(&M[1][1], &M.Items[0].Items[0]);
    EXPECT_EQ(&M[2][MaxV], &M.Items[1].Items[MaxV - 1]);
    EXPECT_EQ(sizeof(DistMatrix), sizeof(Real) * MaxN * MaxN);
}

// Volatile keeps the compiler from evaluating the operations below at compile time, which would
// leave the run-time flags unset.
volatile Real Zero = 0.0L;
volatile Real One = 1.0L;
volatile Real Huge = std::numeric_limits<Real>::max();

TEST(FloatErrors, EachFlagBecomesItsMessage) {
    struct Case {
        const char* Name;
        void (*Provoke)();
        const char* Message;
    };
    const Case Cases[] = {
        {"division", [] { volatile Real R = One / Zero; (void)R; }, "Division by zero"},
        {"logarithm of zero", [] { volatile Real R = std::log(Zero); (void)R; }, "Division by zero"},
        {"zero over zero", [] { volatile Real R = Zero / Zero; (void)R; }, "Invalid floating point operation"},
        {"root of negative", [] { volatile Real R = std::sqrt(-One); (void)R; }, "Invalid floating point operation"},
        {"overflow", [] { volatile Real R = Huge * 2.0L; (void)R; }, "Floating point overflow"},
        {"exp overflow", [] { volatile Real R = std::exp(Huge); (void)R; }, "Floating point overflow"},
    };
    for (const Case& C : Cases) {
        ClearFloatErrors();
        C.Provoke();
        EXPECT_EQ(FloatErrorOf(RaiseFloatErrors), C.Message) << C.Name;
        // Reporting must also consume the flags, or a later check would report the same error
        // again. Inexact is exempt because ordinary rounding sets it.
        EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT & ~FE_INEXACT), 0) << C.Name << ": flags left set";
    }
}

TEST(FloatErrors, UnderflowAndInexactAreNotErrors) {
    ClearFloatErrors();
    volatile Real Tiny = std::numeric_limits<Real>::min();
    // The square of the smallest normal number underflows and 1/3 has to be rounded, so both flags
    // are raised before the check.
    volatile Real R = Tiny * Tiny + One / 3.0L;
    (void)R;
    EXPECT_NO_THROW(RaiseFloatErrors());
}

TEST(FloatErrors, ClearForgetsEarlierFlags) {
    volatile Real R = One / Zero;
    (void)R;
    ClearFloatErrors();
    EXPECT_NO_THROW(RaiseFloatErrors());
}

std::vector<Real> Draws(int Count) {
    std::vector<Real> Values;
    for (int I = 0; I < Count; ++I) Values.push_back(Random());
    return Values;
}

TEST(Random, FixedSeedGivesTheStandardMersenneTwister) {
    SetRandomSeed(5489u);  // the default seed of std::mt19937
    Randomize();
    // The 10000th output of the default-seeded MT19937 is 4123659995.
    Real Last = 0;
    for (int I = 0; I < 10000; ++I) Last = Random();
    // A draw is the 32-bit output times 2^-32, here about 0.96, which Real holds exactly.
    EXPECT_EQ(Last, 4123659995.0L * 0x1p-32L);
}

TEST(Random, SeedsFollowTheFixedSequence) {
    SetRandomSeed(77u);
    Randomize();
    const std::vector<Real> First = Draws(5);
    // Without a new seed, Randomize moves on from 77 to 78, so Second must equal the draws from an
    // explicit 78.
    Randomize();
    const std::vector<Real> Second = Draws(5);
    SetRandomSeed(78u);
    Randomize();
    EXPECT_EQ(Draws(5), Second);
    EXPECT_NE(First, Second);
    for (Real U : First) {
        EXPECT_GE(U, 0.0L);
        EXPECT_LT(U, 1.0L);
    }
}

}  // namespace
}  // namespace parvelin
