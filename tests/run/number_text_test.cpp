#include "run/NumberText.h"
#include "run/DecimalRounding.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <limits>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>

namespace parvelin {
namespace {

struct Separators {
    std::string Decimal;
    std::string Thousand;
};
const Separators English{".", ","};
const Separators German{",", "."};
// French groups with a narrow no-break space (U+202F), several bytes in UTF-8.
const Separators French{",", "\xE2\x80\xAF"};

// The cases of both tables are named by their labels: the texts themselves
// make unwieldy test names (one of 256 characters among them), and the
// failure messages quote them.
struct ReadCase {
    const char* Label;
    Separators Locale;
    std::string Text;
    Real Expected;
};

void PrintTo(const ReadCase& Case, std::ostream* Out) { *Out << Case.Label; }

class ReadsNumber : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadsNumber, ToTheNearestReal) {
    const ReadCase& Case = GetParam();
    const Real Value = StrToReal(Case.Text, Case.Locale.Decimal, Case.Locale.Thousand);
    EXPECT_EQ(Value, Case.Expected) << '"' << Case.Text << '"';
    EXPECT_EQ(std::signbit(Value), std::signbit(Case.Expected)) << '"' << Case.Text << '"';
}

INSTANTIATE_TEST_SUITE_P(
    FieldTexts, ReadsNumber,
    testing::Values(
        ReadCase{"Integer", English, "2", 2},
        ReadCase{"BlanksAround", English, " 2 ", 2},
        ReadCase{"ControlCharactersAround", English, "\t2\r\n", 2},
        ReadCase{"PlusAndNoIntegerDigits", English, "+.5", 0.5L},
        ReadCase{"NoFractionDigits", English, "3.", 3},
        ReadCase{"LowerCaseExponent", English, "1e3", 1000},
        ReadCase{"SignedUpperCaseExponent", English, "1E+3", 1000},
        ReadCase{"Negative", English, "-0.25", -0.25L},
        ReadCase{"NegativeExponent", English, "25e-2", 0.25L},
        ReadCase{"NegativeZero", English, "-0", -0.0L},
        ReadCase{"ZeroWithHugeExponent", English, "0e99999", 0},
        // Correctly rounded, also where the digits or the power of
        // ten are not exact in binary.
        ReadCase{"InexactFraction", English, "0.1", 0.1L},
        ReadCase{"ThirtyDigits", English, "123456789012345678901234567890", 123456789012345678901234567890.0L},
        ReadCase{"TinyWithFifteenDigits", English, "1.23456789012346E-300", 1.23456789012346E-300L},
        ReadCase{"LargestReal", English, "1.18973149535723176502e+4932", LDBL_MAX},
        ReadCase{"Subnormal", English, "1e-4940", 1e-4940L},
        ReadCase{"TwoHundredFiftyFiveCharacters", English, "1" + std::string(254, '0'), 1e254L},
        ReadCase{"GermanDecimalComma", German, "0,5", 0.5L},
        ReadCase{"GermanExponentAndBlanks", German, " -1,5e2 ", -150},
        ReadCase{"GermanInteger", German, "7", 7},
        ReadCase{"FrenchDecimalComma", French, "0,5", 0.5L}));

struct InvalidCase {
    const char* Label;
    Separators Locale;
    std::string Text;
};

void PrintTo(const InvalidCase& Case, std::ostream* Out) { *Out << Case.Label; }

class RejectsText : public testing::TestWithParam<InvalidCase> {};

TEST_P(RejectsText, QuotingItAsTyped) {
    const InvalidCase& Case = GetParam();
    try {
        StrToReal(Case.Text, Case.Locale.Decimal, Case.Locale.Thousand);
        FAIL() << '"' << Case.Text << "\" was accepted";
    } catch (const InvalidFloat& Error) {
        EXPECT_EQ(std::string(Error.what()), '"' + Case.Text + "\" is an invalid float");
    }
}

INSTANTIATE_TEST_SUITE_P(
    FieldTexts, RejectsText,
    testing::Values(
        InvalidCase{"ThousandsSeparator", English, "1,5"},
        InvalidCase{"ThousandsSeparatorAndBlanks", English, " 1,5 "},
        InvalidCase{"LonePoint", English, "."},
        InvalidCase{"NoDigitsBeforeExponent", English, "e5"},
        InvalidCase{"EmptyExponent", English, "1e"},
        InvalidCase{"SignedEmptyExponent", English, "1e+"},
        InvalidCase{"Hexadecimal", English, "0x10"},
        InvalidCase{"Empty", English, ""},
        InvalidCase{"OnlyBlanks", English, "   "},
        InvalidCase{"TwoPoints", English, "1.5.2"},
        InvalidCase{"TwoSigns", English, "--1"},
        InvalidCase{"BlankInside", English, "1 2"},
        InvalidCase{"Infinity", English, "inf"},
        InvalidCase{"NaN", English, "nan"},
        InvalidCase{"LetterDAsExponent", English, "1d3"},
        InvalidCase{"TwoHundredFiftySixCharacters", English, "1" + std::string(255, '0')},
        // Beyond the range of Real: never infinity.
        InvalidCase{"Overflow", English, "1e5000"},
        InvalidCase{"NegativeOverflow", English, "-1e5000"},
        InvalidCase{"JustAboveLargestReal", English, "1.2e4932"},
        InvalidCase{"GermanPoint", German, "0.5"},
        InvalidCase{"GermanThousandsSeparator", German, "1.000"},
        InvalidCase{"GermanTwoCommas", German, "1,5,5"},
        InvalidCase{"FrenchThousandsSeparator", French, "1\xE2\x80\xAF" "000"}));

struct ShowCase {
    Real Value;
    std::string Text;
};

void PrintTo(const ShowCase& Case, std::ostream* Out) { *Out << Case.Text; }

class ShowsNumber : public testing::TestWithParam<ShowCase> {};

TEST_P(ShowsNumber, InTheDisplayForm) {
    EXPECT_EQ(RealToStr(GetParam().Value, "."), GetParam().Text);
}

INSTANTIATE_TEST_SUITE_P(
    Values, ShowsNumber,
    testing::Values(
        ShowCase{0, "0"}, ShowCase{-0.0L, "0"}, ShowCase{1, "1"}, ShowCase{0.5L, "0.5"},
        ShowCase{-0.25L, "-0.25"}, ShowCase{123.456L, "123.456"},
        ShowCase{0.00001L, "0.00001"}, ShowCase{-0.00001L, "-0.00001"},
        ShowCase{0.000012L, "0.000012"}, ShowCase{0.0000012L, "1.2E-6"},
        ShowCase{2e20L, "2E20"}, ShowCase{0.123456789012345678L, "0.12345678901235"},
        ShowCase{12.345678901234567L, "12.3456789012346"},
        ShowCase{0.0000123456789012345L, "0.0000123456789"},
        ShowCase{9.99999999999994e-6L, "9.99999999999994E-6"},
        ShowCase{999999999999999.0L, "999999999999999"},
        ShowCase{123456789012345.6L, "123456789012346"}, ShowCase{1e15L, "1E15"},
        ShowCase{1.5e300L, "1.5E300"}, ShowCase{LDBL_MAX, "1.18973149535723E4932"},
        ShowCase{LDBL_TRUE_MIN, "3.64519953188247E-4951"},
        // Exact ties round away from zero, where printf rounds to even.
        ShowCase{281474976710656.5L, "281474976710657"},
        ShowCase{-281474976710656.5L, "-281474976710657"},
        ShowCase{0.000030517578125L, "0.00003051757813"},  // 2^-15
        ShowCase{2.384185791015625e-7L, "2.38418579101563E-7"},  // 2^-22
        ShowCase{1000000000000005.0L, "1.00000000000001E15"},
        // Carries into a new leading digit, and so into the other form.
        ShowCase{999999999999999.5L, "1E15"}, ShowCase{0.99999999999999995L, "1"},
        ShowCase{9.9999999999999999L, "10"}, ShowCase{9.99999999999999999e-6L, "0.00001"}));

TEST(RealToStr, UsesTheGivenDecimalSeparator) {
    EXPECT_EQ(RealToStr(0.5L, ","), "0,5");
    EXPECT_EQ(RealToStr(-1.2e-6L, ","), "-1,2E-6");
    EXPECT_EQ(RealToStr(2e20L, ","), "2E20");
    EXPECT_EQ(RealToStr(1234567.25L, ","), "1234567,25");
}

// Whatever is shown reads back as the value of the digits shown, which shows
// the same again: a fitted scale survives being written into its field.
TEST(RealToStr, ReadsBackToTheSameText) {
    std::mt19937_64 Engine(20240611);
    std::uniform_real_distribution<double> Mantissa(1, 10);
    std::uniform_int_distribution<int> Exponent(-30, 30);
    for (int I = 0; I < 20000; ++I) {
        const Real Value = static_cast<Real>(Mantissa(Engine)) * std::pow(10.0L, Exponent(Engine)) *
                           (I % 2 ? -1 : 1) / 3;
        for (const Separators& Locale : {English, German}) {
            const std::string Shown = RealToStr(Value, Locale.Decimal);
            ASSERT_EQ(RealToStr(StrToReal(Shown, Locale.Decimal, Locale.Thousand), Locale.Decimal), Shown)
                << static_cast<double>(Value);
        }
    }
}

// A run judges its floating-point errors by the sticky flags around its
// steps; converting field text in between must leave them as they were.
TEST(NumberText, LeavesTheFloatingPointEnvironmentAlone) {
    std::feclearexcept(FE_ALL_EXCEPT);
    std::feraiseexcept(FE_DIVBYZERO);
    RealToStr(0.1L, ".");
    RealToStr(281474976710656.5L, ".");
    StrToReal("0.1", ".", ",");
    EXPECT_THROW(StrToReal("1e5000", ".", ","), InvalidFloat);
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), FE_DIVBYZERO);
    EXPECT_EQ(std::fegetround(), FE_TONEAREST);
    std::feclearexcept(FE_ALL_EXCEPT);
}

// The rounding reads digits up to the printed exponent: a value without one
// (infinity, NaN) or a digit count beyond its buffer is refused, not read
// past its end.
TEST(RoundSignificant, RefusesWhatItCannotRound) {
    const Real Infinity = std::numeric_limits<Real>::infinity();
    const Real NaN = std::numeric_limits<Real>::quiet_NaN();
    const struct {
        Real Magnitude;
        int Count;
    } Refused[] = {{Infinity, 15}, {NaN, 15}, {0, 15}, {-1, 15}, {1, 0}, {1, MaxSignificantDigits + 1}};
    for (const auto& Case : Refused)
        EXPECT_THROW(RoundSignificant(Case.Magnitude, Case.Count), std::invalid_argument)
            << static_cast<double>(Case.Magnitude) << " at " << Case.Count;
    EXPECT_THROW(RealToStr(Infinity, "."), std::invalid_argument);
    EXPECT_EQ(RoundSignificant(1, MaxSignificantDigits).Digits, "1" + std::string(MaxSignificantDigits - 1, '0'));
}

}  // namespace
}  // namespace parvelin
