// Comparing results with worked values that carry fewer digits than the
// extended type, or that differ from it by the rounding of a few dozen
// operations.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/uVecMat.h"

namespace parvelin {

// Exact zeros must come out exactly; everything else agrees up to the
// rounding of a few dozen extended-precision operations.
inline void ExpectClose(Real Expected, Real Actual, const std::string& What) {
    if (Expected == 0) {
        EXPECT_EQ(Actual, 0) << What;
    } else {
        EXPECT_LE(std::fabs(Actual - Expected), 1e-15L * std::fabs(Expected))
            << What << ": expected " << static_cast<double>(Expected) << ", got " << static_cast<double>(Actual);
    }
}

// Reference values of ten significant digits; a zero is exact.
inline void ExpectDigits(Real Actual, Real Expected, const std::string& What) {
    EXPECT_NEAR(Actual, Expected, 1e-9L * std::fabs(Expected)) << What;
}

}  // namespace parvelin
