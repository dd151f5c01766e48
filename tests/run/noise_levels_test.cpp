// The noise levels of a study as written: lists, ranges and their faults.
#include "run/NoiseLevels.h"

#include <gtest/gtest.h>

namespace parvelin {
namespace {

TEST(NoiseLevels, ListsAndRanges) {
    // Exact comparison works here because 0, 0.25 and 0.5 are binary fractions, held without
    // rounding.
    EXPECT_EQ(ParseNoiseLevels("0,0.25,0.5"), (std::vector<Real>{0, 0.25L, 0.5L}));
    EXPECT_EQ(ParseNoiseLevels(" 1 "), (std::vector<Real>{1}));
    EXPECT_EQ(ParseNoiseLevels("0:1:0.25"), (std::vector<Real>{0, 0.25L, 0.5L, 0.75L, 1}));
    // FROM equal to TO is a range of one level, not a fault; only a FROM above TO is refused.
    EXPECT_EQ(ParseNoiseLevels("0.5:0.5:0.1"), (std::vector<Real>{0.5L}));
    // A step that is no binary fraction still reaches TO.
    const std::vector<Real> Tenths = ParseNoiseLevels("0:1:0.1");
    // Fatal on a wrong count, since back() on an empty vector would be undefined.
    ASSERT_EQ(Tenths.size(), 11u);
    EXPECT_NEAR(Tenths.back(), 1, 1e-15);
    // A step that does not land on TO stops below it: 0, 0.1, ... 0.9 are ten levels, and 1.0
    // would pass 0.95.
    EXPECT_EQ(ParseNoiseLevels("0:0.95:0.1").size(), 10u);
}

TEST(NoiseLevels, FaultsNameWhatToChange) {
    const struct {
        const char* Text;
        // A fragment looked for anywhere in the message, so the wording around it is free to
        // change.
        const char* Says;
    } Cases[] = {
        {"1:0:0.1", "FROM must not exceed TO"},
        {"", "no levels given"},
        {"  ", "no levels given"},
        {"0:1:0", "greater than 0"},
        {"0:1:-0.1", "greater than 0"},
        {"0:1", "FROM:TO:STEP"},
        {"0,,1", "\"\" is not a number"},
        {"0,a", "\"a\" is not a number"},
        {"0,-1", "0 or more"},
        {"0:1:1e-9", "more than 1000 levels"},
    };
    for (const auto& C : Cases) {
        try {
            ParseNoiseLevels(C.Text);
            // Reached only when the text was accepted; the failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << C.Text;
        } catch (const BadNoiseLevels& Error) {
            EXPECT_NE(std::string(Error.what()).find(C.Says), std::string::npos) << C.Text << ": " << Error.what();
        }
    }
}

}  // namespace
}  // namespace parvelin
