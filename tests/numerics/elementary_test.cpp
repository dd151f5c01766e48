#include <gtest/gtest.h>

#include <quadmath.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/Elementary.h"
#include "core/ExpBatch.h"
#include "core/ExpTables.h"

namespace parvelin {
namespace {

constexpr int ErrorFlags = FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW;

// |Y - e^X| in units in the last place of the exact value's binade.
double ExpErrorUlps(Real X, Real Y) {
    const __float128 Exact = expq(static_cast<__float128>(X));
    int Exponent;
    frexpq(Exact, &Exponent);
    return static_cast<double>(fabsq(static_cast<__float128>(Y) - Exact) / ldexpq(1, Exponent - 64));
}

double UlpsApart(Real A, Real B) {
    int Exponent;
    std::frexp(A, &Exponent);
    return static_cast<double>(std::fabs(A - B) / std::ldexp(1.0L, Exponent - 64));
}

// Uniform over [Lo, Hi] with full 64-bit significands.
std::vector<Real> UniformArguments(Real Lo, Real Hi, int Count, std::uint64_t Seed) {
    std::mt19937_64 Generator(Seed);
    std::vector<Real> Arguments(Count);
    for (Real& X : Arguments) X = Lo + (Hi - Lo) * (static_cast<Real>(Generator()) * 0x1p-64L);
    return Arguments;
}

// Arguments at and next to the points where the reduction switches table entry
// (odd multiples of ln2/512), around zero, and at the edges of the fast range
// (from inside).
std::vector<Real> EdgeArguments() {
    std::vector<Real> Centres = {0.0L,      11000.0L,  -11000.0L,  0x1p-70L,  -0x1p-70L,
                                 0x1p-40L,  -0x1p-40L, 0x1p-300L,  -0x1p-300L, 0x1p-950L, -0x1p-950L};
    const __float128 HalfStep = logq(2) / 512;
    for (int K : {-4059, -2048, -257, -255, -3, -1, 1, 2, 255, 511, 7385, 4062, 1000000, 4062000}) {
        Centres.push_back(static_cast<Real>(HalfStep * (2 * K + 1)));
        Centres.push_back(static_cast<Real>(HalfStep * 2 * K));
    }
    std::vector<Real> Arguments;
    for (Real C : Centres) {
        Real Below = C, Above = C;
        Arguments.push_back(C);
        for (int Step = 0; Step < 4; ++Step) {
            Below = std::nextafter(Below, -HUGE_VALL);
            Above = std::nextafter(Above, HUGE_VALL);
            for (Real X : {Below, Above})
                if (std::fabs(X) <= 11000) Arguments.push_back(X);
        }
    }
    return Arguments;
}

struct Sweep {
    double MaxUlps = 0;
    Real WorstArgument = 0;
    long DifferFromLibrary = 0;
    double MaxUlpsFromLibrary = 0;
};

// Checks the flags over the whole set before the reference computation, which
// may raise flags of its own.
Sweep Measure(const std::vector<Real>& Arguments) {
    std::vector<Real> Results(Arguments.size());
    std::feclearexcept(FE_ALL_EXCEPT);
    for (std::size_t I = 0; I < Arguments.size(); ++I) Results[I] = Exp(Arguments[I]);
    EXPECT_EQ(std::fetestexcept(ErrorFlags), 0) << "an error flag was raised inside the fast range";

    Sweep S;
    for (std::size_t I = 0; I < Arguments.size(); ++I) {
        const double Error = ExpErrorUlps(Arguments[I], Results[I]);
        if (Error > S.MaxUlps) {
            S.MaxUlps = Error;
            S.WorstArgument = Arguments[I];
        }
        const Real Library = std::exp(Arguments[I]);
        if (Library != Results[I]) {
            ++S.DifferFromLibrary;
            S.MaxUlpsFromLibrary = std::max(S.MaxUlpsFromLibrary, UlpsApart(Results[I], Library));
        }
    }
    return S;
}

void ExpectFaithful(const std::string& Name, const std::vector<Real>& Arguments) {
    const Sweep S = Measure(Arguments);
    std::cout << Name << ": " << Arguments.size() << " arguments, max error " << S.MaxUlps << " ulp at "
              << static_cast<double>(S.WorstArgument) << "; differs from expl in "
              << 100.0 * S.DifferFromLibrary / Arguments.size() << "% (by at most " << S.MaxUlpsFromLibrary
              << " ulp)\n";
    // Faithful means below 1; the method's own bound is half a unit plus
    // about 2^-14, so anything above 0.51 is a broken table or reduction.
    EXPECT_LT(S.MaxUlps, 0.51) << Name << ", worst argument " << static_cast<double>(S.WorstArgument);
}

TEST(Exp, FaithfulOnTheKernelRange) { ExpectFaithful("[-20, 0]", UniformArguments(-20, 0, 1500000, 1)); }

TEST(Exp, FaithfulOnTheWholeFastRange) {
    ExpectFaithful("[-11000, 11000]", UniformArguments(-11000, 11000, 300000, 2));
    ExpectFaithful("[-2^-8, 2^-8]", UniformArguments(-0x1p-8L, 0x1p-8L, 100000, 3));
    ExpectFaithful("edges", EdgeArguments());
}

// Run by hand with --gtest_also_run_disabled_tests: about two minutes.
TEST(Exp, DISABLED_FaithfulOnHundredMillionKernelArguments) {
    for (int Part = 0; Part < 100; ++Part)
        ExpectFaithful("[-20, 0] part " + std::to_string(Part), UniformArguments(-20, 0, 1000000, 1000 + Part));
    for (int Part = 0; Part < 10; ++Part)
        ExpectFaithful("[-11000, 11000] part " + std::to_string(Part),
                       UniformArguments(-11000, 11000, 1000000, 2000 + Part));
}

TEST(Exp, ZeroGivesExactlyOne) {
    EXPECT_EQ(Exp(0.0L), 1.0L);
    EXPECT_EQ(Exp(-0.0L), 1.0L);
}

TEST(Exp, NeverDecreasesOnAFineGrid) {
    Real Previous = Exp(-20.0L);
    for (int I = 1; I <= 2000000; ++I) {
        const Real X = -20.0L + I * 1e-5L;
        const Real Y = Exp(X);
        ASSERT_GE(Y, Previous) << "at " << static_cast<double>(X);
        Previous = Y;
    }
    // Consecutive arguments across table switches, where the reduction jumps.
    for (Real Start : EdgeArguments()) {
        Real X = Start;
        for (int Step = 0; Step < 64; ++Step) {
            const Real Next = std::nextafter(X, HUGE_VALL);
            ASSERT_LE(Exp(X), Exp(Next)) << "at " << static_cast<double>(X);
            X = Next;
        }
    }
}

// Beyond the fast range the results and flags are those of the C library.
TEST(Exp, OutsideTheFastRangeBehavesLikeTheLibrary) {
    struct Case {
        Real X;
        int Flags;  // error flags expl raises
    };
    const Real Inf = std::numeric_limits<Real>::infinity();
    const Case Cases[] = {
        {std::nextafter(11000.0L, Inf), 0}, {std::nextafter(-11000.0L, -Inf), 0},
        {11000.5L, 0},        {11356.5L, 0},     {11357.0L, FE_OVERFLOW}, {20000.0L, FE_OVERFLOW},
        {-11000.5L, 0},       {-11355.0L, 0},    {-11390.0L, 0},          {-11500.0L, 0},
        {Inf, 0},             {-Inf, 0},         {std::numeric_limits<Real>::max(), FE_OVERFLOW},
    };
    for (const Case& C : Cases) {
        std::feclearexcept(FE_ALL_EXCEPT);
        const Real Library = std::exp(C.X);
        const int LibraryFlags = std::fetestexcept(FE_ALL_EXCEPT);
        std::feclearexcept(FE_ALL_EXCEPT);
        const Real Ours = Exp(C.X);
        EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), LibraryFlags) << static_cast<double>(C.X);
        EXPECT_EQ(LibraryFlags & ErrorFlags, C.Flags) << static_cast<double>(C.X);
        EXPECT_EQ(Ours, Library) << static_cast<double>(C.X);
    }

    std::feclearexcept(FE_ALL_EXCEPT);
    EXPECT_TRUE(std::isnan(Exp(std::numeric_limits<Real>::quiet_NaN())));
    EXPECT_EQ(std::fetestexcept(ErrorFlags), 0) << "a quiet NaN must pass without an invalid flag";
}

// The batch against the scalar function, bit for bit, in both of its builds,
// for a count that leaves a partial group of lanes.
TEST(ExpBatch, EqualsExpToTheBit) {
    std::vector<Real> Arguments = UniformArguments(-20, 0, 200001, 4);
    for (Real X : UniformArguments(-64, 64, 100000, 5)) Arguments.push_back(X);
    for (Real X : EdgeArguments())
        if (FitsExpBatch(X)) Arguments.push_back(X);
    const int Count = static_cast<int>(Arguments.size());
    std::vector<double> XHi(Count), XLo(Count), Hi(Count), Lo(Count);
    for (int K = 0; K < Count; ++K) {
        ASSERT_TRUE(FitsExpBatch(Arguments[K]));
        SplitExpArgument(Arguments[K], XHi[K], XLo[K]);
    }
    using Build = void (*)(int, const double*, const double*, double*, double*);
    const std::vector<Build> Builds = {&ExpBatch, &elementary_detail::BatchOnBaseline};
    for (Build Run : Builds) {
        std::feclearexcept(FE_ALL_EXCEPT);
        Run(Count, XHi.data(), XLo.data(), Hi.data(), Lo.data());
        EXPECT_EQ(std::fetestexcept(ErrorFlags | FE_UNDERFLOW), 0);
        for (int K = 0; K < Count; ++K) {
            const Real Joined = static_cast<Real>(Hi[K]) + static_cast<Real>(Lo[K]);
            ASSERT_EQ(Joined, Exp(Arguments[K])) << "argument " << static_cast<double>(Arguments[K]);
        }
    }
}

TEST(ExpBatch, TakesOnlyArgumentsItCanSplit) {
    for (Real X : {0.0L, -0.0L, -20.0L, 64.0L, -64.0L, 0x1p-300L, -1e-90L}) EXPECT_TRUE(FitsExpBatch(X)) << X;
    const Real NaN = std::numeric_limits<Real>::quiet_NaN();
    for (Real X : {std::nextafter(64.0L, 65.0L), -65.0L, 0x1p-301L, -1e-100L, NaN}) EXPECT_FALSE(FitsExpBatch(X)) << X;
}

// The generated constants against quadruple precision.
TEST(Exp, TablesHoldTheirValues) {
    for (int J = 0; J < 256; ++J) {
        const __float128 Exact = exp2q(static_cast<__float128>(J) / 256);
        const __float128 Stored = static_cast<__float128>(ExpTableHi[J]) + ExpTableLo[J];
        EXPECT_LT(fabsq(Stored - Exact), ldexpq(1, -105)) << "entry " << J;
        EXPECT_EQ(ExpTableHi[J], static_cast<double>(Exact)) << "entry " << J;
    }
    const __float128 Step = logq(2) / 256;
    const __float128 Stored = static_cast<__float128>(ExpStep1) + ExpStep2 + ExpStep3;
    EXPECT_LT(fabsq(Stored - Step), ldexpq(Step, -110));
    // 30 significant bits: K * ExpStep1 and K * ExpStep2 are exact for every K
    // of the fast range.
    for (double Part : {ExpStep1, ExpStep2}) {
        int Exponent;
        std::frexp(Part, &Exponent);
        EXPECT_EQ(std::fmod(std::ldexp(Part, 30 - Exponent), 1.0), 0.0);
    }
}

}  // namespace
}  // namespace parvelin
