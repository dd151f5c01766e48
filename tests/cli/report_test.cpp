/*
 * Pins down how Reals and strings are written, and how a report built from them is laid out as
 * text and as JSON. Reports are filled in by hand, FitReport's serving both layouts, so no
 * statistic is computed here. Numbers are held to exact strings or read back with strtold, and the
 * expected digits are those of an 80-bit Real with a 64-bit significand.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <random>
#include <string>

#include "cli/Report.h"

namespace parvelin {
namespace {

// The hexadecimal form puts the significand's top four bits before the point, so 1 is 0x8p-3, that
// is 8 / 8. The last case is the smallest subnormal: 15 digits after the point are 60 bits, and
// 2^-60 * 2^-16385 is 2^-16445. Comparing strings also tells -0 from 0, which are equal as
// numbers.
TEST(ReportNumbers, DecimalAndHexadecimalStrings) {
    struct Case {
        Real Value;
        const char* Decimal;
        const char* Hex;
    };
    const Case Cases[] = {
        {0, "0.00000000000000000000e+00", "0x0p+0"},
        {-0.0L, "-0.00000000000000000000e+00", "-0x0p+0"},
        {1, "1.00000000000000000000e+00", "0x8p-3"},
        {0.1L, "1.00000000000000000001e-01", "0xc.ccccccccccccccdp-7"},
        {-2.5e-3L, "-2.49999999999999999995e-03", "-0xa.3d70a3d70a3d70ap-12"},
        {LDBL_MAX, "1.18973149535723176502e+4932", "0xf.fffffffffffffffp+16380"},
        {0x1p-16445L, "3.64519953188247460253e-4951", "0x0.000000000000001p-16385"},
    };
    for (const Case& C : Cases) {
        EXPECT_EQ(DecimalString(C.Value), C.Decimal);
        EXPECT_EQ(HexString(C.Value), C.Hex);
    }
}

// 21 significant digits are what it takes to tell every two Reals apart; the
// check runs over random bit patterns of all magnitudes.
TEST(ReportNumbers, DecimalStringsReadBackToTheSameReal) {
    std::mt19937_64 Bits(20240611);
    for (int I = 0; I < 20000; ++I) {
        // The top bit set makes this a full 64-bit significand, so the digits have to carry all of
        // a Real's precision.
        const std::uint64_t Significand = Bits() | (std::uint64_t{1} << 63);
        // Exponent runs from -16000 to 15999 and Value lies in [2^Exponent, 2^(Exponent + 1)),
        // inside the normal range, so ldexp neither rounds nor overflows.
        const int Exponent = static_cast<int>(Bits() % 32000) - 16000;
        const Real Value = std::ldexp(static_cast<Real>(Significand), Exponent - 63);
        const std::string Text = DecimalString(Value);
        ASSERT_EQ(std::strtold(Text.c_str(), nullptr), Value) << Text;
        const std::string Shortest = ShortestDecimal(Value);
        ASSERT_EQ(std::strtold(Shortest.c_str(), nullptr), Value) << Shortest;
        ASSERT_EQ(std::strtold(HexString(Value).c_str(), nullptr), Value) << HexString(Value);
    }
}

// The p-values of a test: (1 + count) / (1 + K) as the fewest digits that
// give it back.
TEST(ReportNumbers, ShortestDecimalsOfPValues) {
    // 1 / 100 is count 0 with K = 99, and 3 / 8 is count 2 with K = 7. The Real nearest to 1 / 3
    // lies slightly above it, hence the last digit 4.
    EXPECT_EQ(ShortestDecimal(1.0L / 100), "0.01");
    EXPECT_EQ(ShortestDecimal(1), "1");
    EXPECT_EQ(ShortestDecimal(3.0L / 8), "0.375");
    EXPECT_EQ(ShortestDecimal(1.0L / 1000001), "9.99999000000999999e-07");
    EXPECT_EQ(ShortestDecimal(1.0L / 3), "0.33333333333333333334");
}

// German writes 0,5: a formatter that followed the thread's locale would put a comma into both
// strings.
TEST(ReportNumbers, APointWhateverTheThreadsLocale) {
    const locale_t German = newlocale(LC_ALL_MASK, "de_DE.UTF-8", static_cast<locale_t>(0));
    if (German == static_cast<locale_t>(0)) GTEST_SKIP() << "no German locale installed";
    const locale_t Previous = uselocale(German);
    const std::string Decimal = DecimalString(0.5L);
    Report Out;
    Out.Results = {{"simCorr", 0.25L}};
    const std::string Text = FormatText(Out);
    // The previous locale has to be back before German is freed, because a locale still in use
    // must not be freed.
    uselocale(Previous);
    freelocale(German);
    EXPECT_EQ(Decimal, "5.00000000000000000000e-01");
    EXPECT_EQ(Text, "simCorr: 0.25\n");
}

TEST(JsonString, EscapesQuotesBackslashesAndControlCharacters) {
    EXPECT_EQ(JsonString("a\"b\\c\n\x01/ü"), "\"a\\\"b\\\\c\\u000a\\u0001/ü\"");
}

// Bytes that are no UTF-8 become U+FFFD one by one; well-formed sequences of
// every length pass as they are.
TEST(JsonString, ReplacesBytesThatAreNoUtf8) {
    const std::pair<std::string, std::string> Cases[] = {
        {"\xff\xfe.txt", "\\ufffd\\ufffd.txt"},
        {"a\xc3", "a\\ufffd"},                      // cut short
        {"\xc0\xaf", "\\ufffd\\ufffd"},              // overlong "/"
        {"\xed\xa0\x80", "\\ufffd\\ufffd\\ufffd"},     // a surrogate
        {"\xf4\x90\x80\x80", "\\ufffd\\ufffd\\ufffd\\ufffd"},  // beyond U+10FFFF
        {"\xe2\x82\xac \xf0\x9f\x98\x80", "\xe2\x82\xac \xf0\x9f\x98\x80"},
    };
    for (const auto& [Text, Escaped] : Cases) EXPECT_EQ(JsonString(Text), "\"" + Escaped + "\"") << Escaped;
}

// The values are short binary fractions, so their decimal and hexadecimal forms are both exact.
// LogSX is thus 1.375 and not the logarithm of 4. About's values are ready JSON: a string needs
// JsonString, a number stands bare.
Report FitReport() {
    Report Out;
    Out.About = {{"command", JsonString("stats")}, {"N", "4"}};
    Out.Inputs = {{"alpha", 2}};
    Out.Results = {{"distCorr", 0.5L}, {"sx", 4}, {"sy", 0.25L}, {"simCorr", 0.125L}};
    FitRecord Fit;
    Fit.SX = 4;
    Fit.SY = 0.25L;
    Fit.LogSX = 1.375L;
    Fit.LogSY = -1.375L;
    Fit.MinusR = 0.125L;
    Fit.CovarianceEvaluations = 17;
    Fit.CorrelationEvaluations = 5;
    Out.Fit = Fit;
    return Out;
}

// About and Inputs leave no line here, and the fit's sx, sy and minusR are not repeated. The
// evaluations line is the sum 17 + 5.
TEST(FormatText, ResultsThenWhatTheWindowDoesNotShow) {
    EXPECT_EQ(FormatText(FitReport()),
              "distCorr: 0.5\n"
              "sx: 4\n"
              "sy: 0.25\n"
              "simCorr: 0.125\n"
              "logSx: 1.375\n"
              "logSy: -1.375\n"
              "evaluations: 22\n"
              "covarianceEvaluations: 17\n"
              "correlationEvaluations: 5\n");
}

TEST(FormatJson, OneObjectWithExactValuesOnRequest) {
    Report Plain;
    Plain.About = {{"command", JsonString("stats")}};
    Plain.Inputs = {{"alpha", 2}};
    Plain.Results = {{"distCorr", 0.5L}};
    EXPECT_EQ(FormatJson(Plain, false),
              "{\n"
              "  \"command\": \"stats\",\n"
              "  \"inputs\": {\n"
              "    \"alpha\": \"2.00000000000000000000e+00\"\n"
              "  },\n"
              "  \"results\": {\n"
              "    \"distCorr\": \"5.00000000000000000000e-01\"\n"
              "  }\n"
              "}\n");
    const std::string Fit = FormatJson(FitReport(), true);
    EXPECT_NE(Fit.find("  \"fit\": {\n"
                       "    \"sx\": \"4.00000000000000000000e+00\",\n"
                       "    \"sy\": \"2.50000000000000000000e-01\",\n"
                       "    \"logSx\": \"1.37500000000000000000e+00\",\n"
                       "    \"logSy\": \"-1.37500000000000000000e+00\",\n"
                       "    \"minusR\": \"1.25000000000000000000e-01\",\n"
                       "    \"evaluations\": 22,\n"
                       "    \"covarianceEvaluations\": 17,\n"
                       "    \"correlationEvaluations\": 5\n"
                       "  },\n"),
              std::string::npos)
        << Fit;
    // Here 0x8p-2 is 8 / 4 = 2 and 0xbp-3 is 11 / 8 = 1.375. The evaluation counts are left out,
    // and the closing brace in the pattern holds "exact" to be the last member.
    EXPECT_NE(Fit.find("  \"exact\": {\n"
                       "    \"inputs\": {\n"
                       "      \"alpha\": \"0x8p-2\"\n"
                       "    },\n"
                       "    \"results\": {\n"
                       "      \"distCorr\": \"0x8p-4\",\n"
                       "      \"sx\": \"0x8p-1\",\n"
                       "      \"sy\": \"0x8p-5\",\n"
                       "      \"simCorr\": \"0x8p-6\"\n"
                       "    },\n"
                       "    \"fit\": {\n"
                       "      \"sx\": \"0x8p-1\",\n"
                       "      \"sy\": \"0x8p-5\",\n"
                       "      \"logSx\": \"0xbp-3\",\n"
                       "      \"logSy\": \"-0xbp-3\",\n"
                       "      \"minusR\": \"0x8p-6\"\n"
                       "    }\n"
                       "  }\n"
                       "}\n"),
              std::string::npos)
        << Fit;
}

}  // namespace
}  // namespace parvelin
