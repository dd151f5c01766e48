#include <gtest/gtest.h>

#include <cfenv>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "core/CLocale.h"
#include "table/CellNumber.h"
#include "tests/support/SameBits.h"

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

// Short decimals are read by a product or quotient of exact operands, the
// rest by the C library: both must give strtold's bits, in every rounding
// mode, for cells on both sides of the short form's limits (18 digits,
// powers of ten up to 27), with leading and trailing zeros, signs and zeros.
TEST(ParseCell, DecimalsAreTheLibrarysBitForBit) {
    std::mt19937 Generator(17);
    const auto Pick = [&Generator](int Count) { return static_cast<int>(Generator() % static_cast<unsigned>(Count)); };
    std::vector<std::string> Cells = {"0", "-0", "-0.0", "0e-40", "-0e5", "1e27", "1e28", "1e-27", "1e-28",
                                      "999999999999999999", "9999999999999999999", "123456789012345678e-27",
                                      "0.000000000000000000000000000000000001", "+.5", "7."};
    for (int Trial = 0; Trial < 20000; ++Trial) {
        std::string Cell = Pick(3) == 0 ? "-" : (Pick(4) == 0 ? "+" : "");
        Cell += std::string(static_cast<std::size_t>(Pick(3)), '0');
        const int Before = Pick(12), After = Pick(14);
        for (int K = 0; K < Before; ++K) Cell += static_cast<char>('0' + Pick(10));
        if (After > 0 || Before == 0) Cell += '.';
        for (int K = 0; K < After || (Before == 0 && K == 0); ++K) Cell += static_cast<char>('0' + Pick(10));
        Cell += std::string(static_cast<std::size_t>(Pick(2) * Pick(8)), '0');
        if (Pick(2) == 0) Cell += (Pick(2) == 0 ? "e" : "E") + std::to_string(Pick(70) - 35);
        Cells.push_back(Cell);
    }
    const int Modes[] = {FE_TONEAREST, FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO};
    for (const int Mode : Modes) {
        std::fesetround(Mode);
        for (const std::string& Cell : Cells) {
            Real Value = -99;
            ASSERT_TRUE(ParseCell(Cell, Value)) << Cell;
            const Real Library = strtold_l(Cell.c_str(), nullptr, CLocale());
            ASSERT_SAME_BITS(Value, Library) << Cell << ", rounding mode " << Mode;
        }
    }
    std::fesetround(FE_TONEAREST);
}

}  // namespace
}  // namespace parvelin
