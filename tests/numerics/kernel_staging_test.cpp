// The kernel's runs that split every ratio first and test them as pairs of
// doubles, against the kernel's value one ratio at a time: the same bits and
// the same error flags, at the cut-off, at the batch's limits and beyond.
#include <gtest/gtest.h>

#include <cfenv>
#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "core/DoubleDouble.h"
#include "core/SampleView.h"
#include "large/StreamSides.h"
#include "stats/Kernel.h"
#include "stats/KernelBatch.h"
#include "stats/KernelStaging.h"
#include "stats/SquaredDistance.h"
#include "tests/support/SameBits.h"

namespace parvelin {
namespace {

using large::Load;
using large::Store;

// Inexact and underflow are left out: a split run may differ from the single evaluation in those
// two flags and still pass.
constexpr int ErrorFlags = FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW;
// Far smaller than the number of ratios tested, so the ratios must go through one staging in many
// runs.
constexpr int Capacity = 300;

// Ratios where a pair's high part alone meets a limit, or nearly.
std::vector<Real> EdgeRatios() {
    std::vector<Real> Ratios = {0, -0.0L, 1, 19.5L, 21, 64, 1e10L, 0x1p1000L, -1, -31.5L, -40, -64, -1e4L, -0x1p1000L};
    // The offsets are relative to the limit. With 2^-60 the sum rounds to the limit itself as a
    // double, so the low part alone tells on which side the ratio lies; with 2^-53 the offset is
    // about half a unit in the last place of a double.
    for (const Real Limit : {20.0L, -20.0L, -32.0L, 32.0L, 0x1p-300L, -0x1p-300L})
        for (const Real Step : {0.0L, 0x1p-60L, -0x1p-60L, 0x1p-53L, -0x1p-53L})
            Ratios.push_back(Limit + Limit * Step);
    // These straddle the end of the double range: 2^-1074 is the smallest subnormal, 2^-1075 is a
    // tie that rounds to 0, 1.5 * 2^-1075 rounds up to 2^-1074, and 2^-16000 exists as a Real but
    // vanishes as a double.
    for (const Real Tiny : {0x1p-301L, 0x1p-1000L, 0x1p-1022L, 0x1p-1074L, 0x1p-1075L, 0x1.8p-1075L, 0x1p-1080L,
                            0x1p-16000L})
        for (const Real Sign : {1.0L, -1.0L}) Ratios.push_back(Sign * Tiny);
    return Ratios;
}

// The fixed seed repeats the same ratios on each run. The four kinds take turns, so neighbours in
// one batch need different treatment.
std::vector<Real> DrawnRatios(int Count) {
    std::mt19937_64 Generator(17);
    std::uniform_real_distribution<double> Unit(0, 1);
    std::vector<Real> Ratios;
    for (int K = 0; K < Count; ++K) {
        // Adds bits below those a double can hold, so that the low part of a split ratio is seldom
        // zero.
        const Real Low = static_cast<Real>(Unit(Generator)) * 0x1p-40L;
        switch (K % 4) {
            case 0: Ratios.push_back(static_cast<Real>(Unit(Generator)) * 25 + Low); break;
            case 1: Ratios.push_back(-static_cast<Real>(Unit(Generator)) * 45 - Low); break;
            // Within 2^-51 of 20, where doubles lie 2^-48 apart: the high part is 20 for each of
            // these ratios, and the low part decides the side.
            case 2: Ratios.push_back(20 + (static_cast<Real>(Unit(Generator)) - 0.5L) * 0x1p-50L); break;
            // Exponents run from 0 down to -1099, past the smallest subnormal double.
            default: Ratios.push_back(std::ldexp(1 + Low, -static_cast<int>(Unit(Generator) * 1100))); break;
        }
    }
    return Ratios;
}

// Runs Ratios through a staging in runs of changing lengths, taking each
// value as the reader of pairs does (Store then Load).
template <typename Value>
std::vector<Real> Staged(const std::vector<Real>& Ratios, bool Bounded, int& Flags) {
    KernelStaging<Capacity> Staging;
    std::vector<Value> Out(Ratios.size());
    const auto Pair = [&Out](int K, double Hi, double Lo) { Store(Out[K], Hi, Lo); };
    const auto Alone = [&Out](int K, Real V) { Store(Out[K], V); };
    std::feclearexcept(FE_ALL_EXCEPT);
    const int Count = static_cast<int>(Ratios.size());
    int Length = 1;
    // First advances by the old Length before Length changes, so the runs meet without gap or
    // overlap. The lengths go 1, 9, 17 up to 297, then 5, 13 and so on; the modulus keeps them
    // between 1 and Capacity.
    for (int First = 0; First < Count; First += Length, Length = (Length + 7) % Capacity + 1) {
        const int Last = std::min(First + Length, Count) - 1;
        Staging.Run(First, Last, Bounded, [&Ratios](int K) { return Ratios[K]; }, Pair, Alone);
    }
    // Read before the values are loaded back, so that the loads cannot add flags.
    Flags = std::fetestexcept(ErrorFlags);
    std::vector<Real> Values;
    for (const Value& V : Out) Values.push_back(Load(V));
    return Values;
}

TEST(KernelStaging, SplitRunsGiveTheKernelOneRatioAtATime) {
    std::vector<Real> Ratios = EdgeRatios();
    for (const Real R : DrawnRatios(20000)) Ratios.push_back(R);
    std::feclearexcept(FE_ALL_EXCEPT);
    std::vector<Real> Expected;
    for (const Real R : Ratios) Expected.push_back(SimilarityKernel::FromRatio(R));
    const int ExpectedFlags = std::fetestexcept(ErrorFlags);
    // Both settings must give the same bits. The ratios stay within 2^1000 in magnitude, the
    // largest that RatiosBounded accepts, so the bounded run is a permitted one.
    for (const bool Bounded : {false, true}) {
        int Flags = 0;
        const std::vector<Real> AsReals = Staged<Real>(Ratios, Bounded, Flags);
        EXPECT_EQ(Flags, ExpectedFlags) << "bounded " << Bounded;
        // Overwrites Flags, which is not compared again: storing e^(1e4) in doubles may overflow
        // where the Real does not.
        const std::vector<Real> AsPairs = Staged<DoubleDouble>(Ratios, Bounded, Flags);
        // Pairs hold no value beyond a double's range: e^(1e4) is taken as a Real only.
        for (std::size_t K = 0; K < Ratios.size(); ++K) {
            ASSERT_SAME_BITS(AsReals[K], Expected[K]) << "ratio " << BitsText(Ratios[K]) << ", bounded " << Bounded;
            // e^700 is about 1e304 and still fits a double, whose largest value is near e^709.8.
            if (Ratios[K] > -700) {
                ASSERT_SAME_BITS(AsPairs[K], Expected[K]) << "ratio " << BitsText(Ratios[K]) << ", bounded " << Bounded;
            }
        }
    }
}

TEST(KernelStaging, BatchBuildsAgree) {
    // 4001 = 8 * 500 + 1, so work done in groups of 2, 4 or 8 has one ratio left over.
    const std::vector<Real> Ratios = DrawnRatios(4001);
    const int Count = static_cast<int>(Ratios.size());
    std::vector<double> XHi(Count), XLo(Count), Hi(Count), Lo(Count), BaseHi(Count), BaseLo(Count);
    // The batch takes the exponent, which is the negated ratio.
    for (int K = 0; K < Count; ++K) SplitExpArgument(-Ratios[K], XHi[K], XLo[K]);
    const bool Left = KernelBatch(Count, XHi.data(), XLo.data(), Hi.data(), Lo.data());
    const bool BaseLeft =
        elementary_detail::KernelBatchOnBaseline(Count, XHi.data(), XLo.data(), BaseHi.data(), BaseLo.data());
    EXPECT_EQ(Left, BaseLeft);
    EXPECT_TRUE(Left);  // the drawn ratios reach the limits
    for (int K = 0; K < Count; ++K) {
        ASSERT_EQ(Hi[K], BaseHi[K]) << K;
        ASSERT_EQ(Lo[K], BaseLo[K]) << K;
    }
}

TEST(KernelStaging, RatiosAreBoundedOnlyWhenEveryPairFits) {
    const Real Huge = 0x1p3000L;
    const struct {
        const char* Name;
        // Largest is a squared distance, raised to HalfAlpha and then scaled by S. For the
        // fractional power, 2^(1300 * 0.75) = 2^975 is within the bound although 2^1300 is not;
        // the tiny scale turns 2^900 into 2^1100, which is beyond it.
        Real HalfAlpha, S, Largest;
        bool Bounded;
    } Cases[] = {{"unit scale", 1, 1, 100, true},
                 {"largest ratio 2^1000", 1, 1, 0x1p1000L, true},
                 {"beyond 2^1000", 1, 1, 0x1p1001L, false},
                 {"tiny scale", 1, 0x1p-200L, 0x1p900L, false},
                 {"negative scale", 1, -3, 100, true},
                 {"zero scale", 1, 0, 100, false},
                 {"fractional power", 0.75L, 2, 0x1p1300L, true},
                 {"negative power", -0.5L, 1, 100, false},
                 {"overflowing distance", 1, 1, std::numeric_limits<Real>::infinity(), false},
                 {"overflowing power", 8, 1, Huge, false}};
    for (const auto& C : Cases) {
        std::feclearexcept(FE_ALL_EXCEPT);
        EXPECT_EQ(SimilarityKernel(C.HalfAlpha, C.S).RatiosBounded(C.Largest), C.Bounded) << C.Name;
        // The answer must come without a trace in the flags, even for a zero scale or for
        // (2^3000)^8 = 2^24000, which exceeds the extended range.
        EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT & ~FE_INEXACT), 0) << C.Name;
    }
}

TEST(KernelStaging, LargestSquaredDistanceBoundsEveryPair) {
    std::mt19937_64 Generator(3);
    std::uniform_real_distribution<double> Unit(-1, 1);
    for (const int P : {1, 3}) {
        const int N = 60;
        std::vector<Real> Values(static_cast<std::size_t>(N) * P), Imaginary(Values.size());
        for (std::size_t K = 0; K < Values.size(); ++K) {
            // Magnitudes cycle through 2^0, 2^7, 2^14, 2^21 and 2^28. The cycle of 5 shares no
            // factor with P, so each column meets each magnitude.
            Values[K] = std::ldexp(static_cast<Real>(Unit(Generator)), static_cast<int>(K % 5) * 7);
            Imaginary[K] = static_cast<Real>(Unit(Generator)) / 3;
        }
        const SampleView X{N, P, Values.data(), P};
        const ComplexView Z{X, SampleView{N, P, Imaginary.data(), P}};
        const Real Largest = LargestSquaredDistance(X), LargestComplex = LargestSquaredDistance(Z);
        for (int I = 1; I <= N; ++I)
            for (int J = 1; J <= N; ++J) {
                // An upper bound is enough; the result need not be a distance that occurs.
                ASSERT_LE(SquaredDistance(X, I, J), Largest);
                ASSERT_LE(ComplexSquaredDistance(Z, I, J), LargestComplex);
            }
    }
    // The difference is 2^16001 and its square 2^32002, far above the extended limit near 2^16384.
    // Infinity must be returned with no flag raised, not even inexact.
    std::vector<Real> Extreme = {0x1p16000L, -0x1p16000L};
    std::feclearexcept(FE_ALL_EXCEPT);
    EXPECT_EQ(LargestSquaredDistance(SampleView{2, 1, Extreme.data(), 1}), std::numeric_limits<Real>::infinity());
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
}

}  // namespace
}  // namespace parvelin
