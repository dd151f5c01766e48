/*
 * Checks how the command line becomes options, from the raw list of arguments, through the text of
 * a single value, to the finished option sets of a run and of stats. Bad input at each stage must
 * end in a UsageError, and nearly all refusals are compared with the full message, so rewording
 * one means changing the table here too. The tests share only the constant Accepted and can run in
 * any order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run/NumberText.h"
#include "cli/CliOptions.h"
#include "cli/CommandLine.h"

namespace parvelin {
namespace {

// The flag says whether the option takes a value: --noise consumes one, --fit stands alone.
const std::vector<KnownOption> Accepted = {{"--noise", true}, {"--fit", false}};

TEST(SplitArguments, SeparatesOptionsAndOperands) {
    // Two rules meet here. The argument after --noise is its value even though -0.5 starts with a
    // dash, and a bare -- ends the options, so --x becomes an operand instead of an unknown
    // option. The -- itself is not kept.
    const Arguments Args = SplitArguments({"line", "--noise", "-0.5", "--fit", "--", "--x"}, Accepted);
    EXPECT_EQ(Args.Options.at("--noise"), "-0.5");
    EXPECT_TRUE(Args.Has("--fit"));
    EXPECT_EQ(Args.Operands, (std::vector<std::string>{"line", "--x"}));
    EXPECT_EQ(SplitArguments({"--noise=1e-3"}, Accepted).Options.at("--noise"), "1e-3");
    // An equals sign with nothing after it gives an empty value, whereas --noise as the last
    // argument has no value and is refused in the next test.
    EXPECT_EQ(SplitArguments({"--noise="}, Accepted).Options.at("--noise"), "");
}

TEST(SplitArguments, RefusesWhatItCannotMean) {
    // The last case mixes both spellings, --noise 1 and --noise=2, which still count as the same
    // option given twice.
    const std::pair<std::vector<std::string>, std::string> Cases[] = {
        {{"--nois", "1"}, "unknown option --nois"},
        {{"-n"}, "unknown option -n"},
        {{"--noise"}, "option --noise needs a value"},
        {{"--fit=yes"}, "option --fit takes no value"},
        {{"--noise", "1", "--noise=2"}, "option --noise given twice"},
    };
    for (const auto& [Args, Message] : Cases) {
        try {
            SplitArguments(Args, Accepted);
            // Reached only when nothing was thrown. It records a failure without leaving the loop,
            // so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << Message;
        } catch (const UsageError& Error) {
            EXPECT_EQ(std::string(Error.what()), Message);
        }
    }
}

// The window's rules with a point, and a table cell's hexadecimal literals.
TEST(ReadOption, NumbersAsTheWindowOrATableReadsThem) {
    // The comparison is with a long double literal: where that type is wider than double, a value
    // that had passed through double would not be equal.
    EXPECT_EQ(ReadOptionNumber("--sx", " 0.1 "), 0.1L);
    EXPECT_EQ(ReadOptionNumber("--sx", "-1E-3"), -1e-3L);
    // Hexadecimal 1.8 is 1.5, and p+1 doubles it to 3.
    EXPECT_EQ(ReadOptionNumber("--sx", "0x1.8p+1"), 3);
    // The digits before the exponent are about 12.8, and p-4 divides by 16, which leaves 0.8. The
    // final d is the repeating c rounded up.
    EXPECT_EQ(ReadOptionNumber("--sx", "0xc.ccccccccccccccdp-4"), 0.8L);
    // The list covers a comma as decimal separator, a hexadecimal prefix without digits, names of
    // non-finite values, and exponents too large for a finite long double.
    for (const char* Bad : {"", "1,5", "0x", "0xg", "inf", "nan", "1e5000", "0x1p99999", "1.2.3", "1 2"}) {
        try {
            ReadOptionNumber("--sx", Bad);
            ADD_FAILURE() << "accepted \"" << Bad << "\"";
        } catch (const UsageError& Error) {
            EXPECT_EQ(std::string(Error.what()), std::string("--sx: \"") + Bad + "\" is an invalid float");
        }
    }
    // The upper bound belongs to the range; 4294967296 in the list below is the first value past
    // it.
    EXPECT_EQ(ReadOptionWhole("--seed", "4294967295", 0, UINT32_MAX), 4294967295u);
    // Whole numbers are read more strictly than the floats above: " 7" is refused for its blank,
    // while " 0.1 " was accepted.
    for (const char* Bad : {"", "-1", "+3", "4294967296", "99999999999", "1.0", " 7"})
        EXPECT_THROW(ReadOptionWhole("--seed", Bad, 0, UINT32_MAX), UsageError) << Bad;
    EXPECT_THROW(ReadOptionWhole("--p", "0", 1, 10), UsageError);
    EXPECT_THROW(ReadOptionWhole("--p", "11", 1, 10), UsageError);
}

// A hexadecimal option reaches the run as a text that reads back exactly.
TEST(ParseRunOptions, HexadecimalNumbersReachTheRunExactly) {
    const RunOptions Run = ParseRunOptions({"line", "--sx", "0xc.ccccccccccccccdp-4", "--noise", "0.25"});
    // The text is converted back and compared as a number, so its spelling may change as long as
    // the value does not.
    EXPECT_EQ(StrToReal(Run.Texts[static_cast<int>(Quantity::SX)], ".", ""), 0.8L);
    EXPECT_EQ(Run.Texts[static_cast<int>(Quantity::Noise)], "0.25");
}

TEST(ParseRunOptions, DefaultsAreTheWindowsInitialTexts) {
    const RunOptions Run = ParseRunOptions({"cmplx-log"});
    EXPECT_STREQ(RunTable[Run.Shape].Name, "cmplx-log");
    EXPECT_EQ(Run.Texts[static_cast<int>(Quantity::Noise)], "0");
    EXPECT_EQ(Run.Texts[static_cast<int>(Quantity::Alpha)], "2");
    EXPECT_EQ(Run.Texts[static_cast<int>(Quantity::SX)], "1");
    EXPECT_EQ(Run.Texts[static_cast<int>(Quantity::SY)], "1");
    EXPECT_EQ(Run.Texts[static_cast<int>(Quantity::Re)], "0.5");
    EXPECT_EQ(Run.Texts[static_cast<int>(Quantity::Im)], "-1");
    EXPECT_FALSE(Run.Fit);
    // An absent seed stays distinguishable from a given one, which is read by dereferencing below.
    EXPECT_FALSE(Run.Seed);
    EXPECT_TRUE(Run.Dir.empty());
    EXPECT_FALSE(Run.NoFile);

    // The shape stands between options on purpose: its position is free, and -2 is taken as the
    // value of --im. --format json has to be there because --exact is refused without it.
    const RunOptions Set = ParseRunOptions({"--seed", "7", "--im", "-2", "line", "--fit", "--dir=out", "--format", "json", "--exact"});
    EXPECT_EQ(Set.Texts[static_cast<int>(Quantity::Im)], "-2");
    EXPECT_EQ(*Set.Seed, 7u);
    EXPECT_TRUE(Set.Fit);
    EXPECT_EQ(Set.Dir, "out");
    EXPECT_EQ(Set.Output.Format, OutputFormat::Json);
    EXPECT_TRUE(Set.Output.Exact);
}

TEST(ParseOptions, EveryBadCommandLineIsAUsageError) {
    // An explicitly empty --re is an error and does not fall back to the default text. --p is
    // unknown here although stats accepts it, just as stats refuses --noise.
    const std::pair<std::vector<std::string>, std::string> RunCases[] = {
        {{}, "missing SHAPE"},
        {{"lines"}, "unknown shape \"lines\""},
        {{"line", "circle"}, "unexpected argument \"circle\""},
        {{"line", "--noise", "0,1"}, "--noise: \"0,1\" is an invalid float"},
        {{"line", "--re", ""}, "--re: \"\" is an invalid float"},
        {{"line", "--seed", "-1"}, "--seed: \"-1\" is not a whole number from 0 to 4294967295"},
        {{"line", "--dir", "d", "--no-file"}, "--dir and --no-file exclude each other"},
        {{"line", "--format", "xml"}, "--format: \"xml\" is neither text nor json"},
        {{"line", "--exact"}, "--exact needs --format json"},
        {{"line", "--p", "1"}, "unknown option --p"},
    };
    for (const auto& [Args, Message] : RunCases) {
        try {
            ParseRunOptions(Args);
            ADD_FAILURE() << "accepted: " << Message;
        } catch (const UsageError& Error) {
            EXPECT_EQ(std::string(Error.what()), Message);
        }
    }
    // Several cases hold options that are valid one by one but contradict each other or lack a
    // partner, such as --x without --y. An empty --x list has its own message, distinct from
    // leaving --x out.
    const std::pair<std::vector<std::string>, std::string> StatsCases[] = {
        {{}, "missing FILE"},
        {{"f", "--p", "0"}, "--p: \"0\" is not a whole number from 1 to 1000000"},
        {{"f", "--q", "1000001"}, "--q: \"1000001\" is not a whole number from 1 to 1000000"},
        {{"f", "--fit", "--sx", "2"}, "--fit finds the scales itself; it excludes --sx and --sy"},
        {{"f", "--alpha", "two"}, "--alpha: \"two\" is an invalid float"},
        {{"f", "--noise", "1"}, "unknown option --noise"},
        {{"f", "--measure", "all"}, "--measure: \"all\" is none of distance, bias-corrected, partial, similarity and both"},
        {{"f", "--plot-size", "300x300"}, "--plot-size needs --plot"},
        {{"f", "--x", "a"}, "--x and --y choose the columns together; give both"},
        {{"f", "--x", "a", "--y", "b", "--q", "2"}, "--x and --y choose the columns; they exclude --p and --q"},
        {{"f", "--x", "", "--y", "b"}, "--x: the list of columns is empty"},
        {{"f", "--delimiter", ",", "--decimal", ","},
         "--decimal , reads commas as decimal separators; they cannot also separate cells"},
        {{"f", "--missing", "drop"}, "--missing: \"drop\" is neither error nor omit"},
    };
    for (const auto& [Args, Message] : StatsCases) {
        try {
            ParseStatsOptions(Args);
            ADD_FAILURE() << "accepted: " << Message;
        } catch (const UsageError& Error) {
            EXPECT_EQ(std::string(Error.what()), Message);
        }
    }
}

TEST(ParseOptions, TheFitTakesAnyLayout) {
    // The vector type is written out because nested braces alone give the loop no type to deduce.
    // A UsageError from any layout would escape the loop and fail the test.
    for (const std::vector<std::string>& Args : std::vector<std::vector<std::string>>{
             {"f", "--fit", "--p", "2"}, {"f", "--fit", "--q", "3"}, {"f", "--fit", "--complex", "--p", "3", "--q", "2"}}) {
        EXPECT_TRUE(ParseStatsOptions(Args).Analysis.Fit);
    }
}

}  // namespace
}  // namespace parvelin
