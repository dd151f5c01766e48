/*
 * Checks the ticks that TicksFor chooses for a data range, both by general rules over many ranges
 * and by exact values for two common ones. The labels are printed from the axis's own Form and
 * Precision, so tick positions and label format are tested together.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <string>

#include "plot/AxisTicks.h"

namespace parvelin {
namespace {

// Text longer than 63 characters is truncated, which still fails the 22-character limit below, so
// a huge value in fixed notation cannot slip through.
std::string Label(const AxisTicks& Axis, double Value) {
    char Text[64];
    std::snprintf(Text, sizeof Text, Axis.Form == 'e' ? "%.*e" : "%.*f", Axis.Precision, Value);
    return Text;
}

// Whatever the data, the axis holds them between round ticks, 3 to 9 steps
// apart, whose labels tell them apart.
TEST(TicksFor, HoldTheDataOnRoundTicksWithDistinctLabels) {
    // Besides plain ranges, the list holds single points such as 5 to 5, values near the ends of
    // double's range, and narrow ranges far from zero, where labels need many digits to differ.
    const std::pair<double, double> Data[] = {
        {0, 1},          {-0.04, 1.04},    {5, 5},         {0, 0},           {-2.05, 1.95},
        {1e12, 1e12 + 1}, {0, 1e-7},       {1e-290, 1e-290}, {-1e300, 1e300}, {123456, 123457},
        {-7e-5, -6e-5},   {1e-300, 2e-300}, {-3, -3},        {0.1, 0.7},       {999999, 1000001},
    };
    for (const auto& [Low, High] : Data) {
        const AxisTicks Axis = TicksFor(Low, High);
        const std::string Case = std::to_string(Low) + " .. " + std::to_string(High);
        ASSERT_TRUE(std::isfinite(Axis.Min) && std::isfinite(Axis.Max)) << Case;
        EXPECT_LE(Axis.Min, Low) << Case;
        EXPECT_GE(Axis.Max, High) << Case;
        EXPECT_GE(Axis.Count, 4) << Case;
        EXPECT_LE(Axis.Count, 10) << Case;
        const double Step = (Axis.Max - Axis.Min) / (Axis.Count - 1);
        // Divides out the power of ten to leave 1, 2 or 5. The 1e-9 keeps a step rounded just
        // below a power, such as 0.0999999999999, from falling to the lower power and reading as
        // 9.99.
        const double Mantissa = Step / std::pow(10.0, std::floor(std::log10(Step) + 1e-9));
        EXPECT_TRUE(std::fabs(Mantissa - 1) < 1e-6 || std::fabs(Mantissa - 2) < 1e-6 || std::fabs(Mantissa - 5) < 1e-6)
            << Case << ": step " << Step;
        std::set<std::string> Labels;
        for (int I = 0; I < Axis.Count; ++I) Labels.insert(Label(Axis, Axis.Min + I * Step));
        EXPECT_EQ(static_cast<int>(Labels.size()), Axis.Count) << Case << ": " << Label(Axis, Axis.Min);
        EXPECT_LE(Label(Axis, Axis.Max).size(), 22u) << Case;
    }
}

TEST(TicksFor, UnitRangesKeepTheirEnds) {
    const AxisTicks Unit = TicksFor(0, 1);
    EXPECT_EQ(Unit.Min, 0);
    EXPECT_EQ(Unit.Max, 1);
    EXPECT_EQ(Unit.Count, 6);
    EXPECT_EQ(Label(Unit, 0.2), "0.2");
    // The data overshoot 0 and 1 slightly, so a step of 0.2 needs one more tick at each end: 1.4 /
    // 0.2 = 7 steps, hence 8 ticks.
    const AxisTicks Noisy = TicksFor(-0.04, 1.04);
    EXPECT_NEAR(Noisy.Min, -0.2, 1e-12);
    EXPECT_NEAR(Noisy.Max, 1.2, 1e-12);
    EXPECT_EQ(Noisy.Count, 8);
}

}  // namespace
}  // namespace parvelin
