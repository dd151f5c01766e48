// Comparing extended values by their ten bytes (the sign of zero counts, the
// padding bytes of the 80-bit type do not), with both values shown in
// hexadecimal when they differ.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/uVecMat.h"

namespace parvelin {

inline std::string BitsText(Real Value) {
    char Text[48];
    std::snprintf(Text, sizeof Text, "%La", Value);
    return Text;
}

inline ::testing::AssertionResult SameBitsFormat(const char* AText, const char* BText, Real A, Real B) {
    if (SameBits(A, B)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << AText << " = " << BitsText(A) << ", " << BText << " = " << BitsText(B);
}

}  // namespace parvelin

#define EXPECT_SAME_BITS(A, B) EXPECT_PRED_FORMAT2(::parvelin::SameBitsFormat, A, B)
#define ASSERT_SAME_BITS(A, B) ASSERT_PRED_FORMAT2(::parvelin::SameBitsFormat, A, B)
