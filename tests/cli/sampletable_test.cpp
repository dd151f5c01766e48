/*
 * Holds the table reader to its rules at three levels: one cell, a whole text, and a path on disk.
 * A text that is no proper table ends in a TableFormatError whose message is compared word for
 * word, while a path that cannot be read ends in a TableReadError.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "cli/SampleTable.h"

namespace parvelin {
namespace {

// The whole cell must be a number, so a valid start as in 12abc is not enough. 1e5000 exceeds the
// largest Real and is refused, but the smallest subnormal, 0x1p-16445, is kept.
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
        // No case expects -99, so a parse that reports success without storing a value is caught.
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
    // The text exceeds 0.1 by far less than the spacing of Reals there, about 7e-21, so both round
    // to the same Real.
    ASSERT_TRUE(ParseCell("0.1000000000000000000000000000000000000001", Value));
    EXPECT_EQ(Value, 0.1L);
}

TEST(ParseSampleTable, ReadsRowsSkippingBlankAndCommentLines) {
    const SampleTable Table = ParseSampleTable("# x y\r\n\r\n  1.000000E+0000  2.0\r\n\t-3 0x1p-2 \r\n   # end\n", "t");
    ASSERT_EQ(Table.Rows, 2);
    ASSERT_EQ(Table.Columns, 2);
    EXPECT_EQ(Table.At(1, 1), 1);
    EXPECT_EQ(Table.At(1, 2), 2);
    EXPECT_EQ(Table.At(2, 1), -3);
    EXPECT_EQ(Table.At(2, 2), 0.25L);
}

TEST(ParseSampleTable, RejectsBadTablesNamingTheFault) {
    const std::pair<std::string, std::string> Cases[] = {
        {"1 2\n3 4 5\n", "t:2: found 3 columns, but line 1 has 2"},
        {"# head\n1 2\n\n3\n", "t:4: found 1 columns, but line 2 has 2"},
        {"1 2\n3 x\n", "t:2: column 2: \"x\" is not a finite number"},
        {"1 2\n3 1e99999\n", "t:2: column 2: \"1e99999\" is not a finite number"},
        {"1 2\n", "t: 1 rows of numbers; at least 2 observations are needed"},
        {"", "t: 0 rows of numbers; at least 2 observations are needed"},
    };
    for (const auto& [Text, Message] : Cases) {
        try {
            ParseSampleTable(Text, "t");
            ADD_FAILURE() << "accepted: " << Message;
        } catch (const TableFormatError& E) {
            EXPECT_EQ(std::string(E.what()), Message);
        }
    }
}

// A directory may open like a file and fail only when read; that too must come out as a
// TableReadError.
TEST(ReadSampleTable, UnreadablePathsAreReadErrors) {
    const std::string Missing = (std::filesystem::temp_directory_path() / "parvelin-no-such-file.txt").string();
    EXPECT_THROW(ReadSampleTable(Missing), TableReadError);
    EXPECT_THROW(ReadSampleTable(std::filesystem::temp_directory_path().string()), TableReadError);
}

}  // namespace
}  // namespace parvelin
