#include <gtest/gtest.h>

#include <string>

#include "table/CellNumber.h"

namespace parvelin {
namespace {

TEST(ParseCell, AcceptsDecimalAndHexadecimalNumbersOnly) {
    struct Case {
        const char* Text;
        bool Valid;
        Real Value;
    };
    const Case Cases[] = {
        {"0.1", true, 0.1L},
        {"-2.5e-3", true, -2.5e-3L},
        {"+7", true, 7},
        {".5", true, 0.5L},
        {"3.", true, 3},
        {"1E+3", true, 1000},
        {"0xc.ccccccccccccccdp-4", true, 0xc.ccccccccccccccdp-4L},
        {"-0x1p-16445", true, -0x1p-16445L},
        {"0x1.8", true, 1.5L},
        {"1e5000", false, 0},
        {"inf", false, 0},
        {"nan", false, 0},
        {"0x", false, 0},
        {"1e", false, 0},
        {".", false, 0},
        {"1,5", false, 0},
        {"12abc", false, 0},
        {"--1", false, 0},
        {"0x1p", false, 0},
    };
    for (const Case& C : Cases) {
        Real Value = -99;
        EXPECT_EQ(ParseCell(C.Text, Value), C.Valid) << C.Text;
        if (C.Valid) {
            EXPECT_EQ(Value, C.Value) << C.Text;
        }
    }
}

TEST(ParseCell, DecimalIsCorrectlyRounded) {
    // 0.1 lies between two Reals; the nearest one must be chosen, which a
    // digit-by-digit accumulation would miss for long inputs.
    Real Value = 0;
    ASSERT_TRUE(ParseCell("0.1000000000000000000000000000000000000001", Value));
    EXPECT_EQ(Value, 0.1L);
}

}  // namespace
}  // namespace parvelin
