// The Wilson interval against published values (R's prop.test without
// continuity correction, which uses the same normal quantile).
#include "run/PowerInterval.h"

#include <gtest/gtest.h>

namespace parvelin {
namespace {

TEST(WilsonInterval, KnownValuesAndTheEnds) {
    const struct {
        long long K, R;
        double Low, High;
    } Cases[] = {
        {0, 10, 0, 0.2775328},       {1, 10, 0.01787621, 0.4041500}, {5, 10, 0.2365931, 0.7634069},
        {10, 10, 0.7224672, 1},      {0, 1, 0, 0.7934507},           {1, 1, 0.2065493, 1},
    };
    for (const auto& C : Cases) {
        const ProportionInterval I = WilsonInterval(C.K, C.R);
        EXPECT_NEAR(I.Low, C.Low, 5e-7) << C.K << "/" << C.R;
        EXPECT_NEAR(I.High, C.High, 5e-7) << C.K << "/" << C.R;
    }
    EXPECT_EQ(WilsonInterval(0, 400).Low, 0);
    EXPECT_EQ(WilsonInterval(400, 400).High, 1);
}

}  // namespace
}  // namespace parvelin
