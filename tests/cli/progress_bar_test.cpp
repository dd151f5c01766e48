// The progress line: what it says of the work done and of the time left, and
// that it keeps to its width.
#include "cli/ProgressBar.h"

#include <gtest/gtest.h>

namespace parvelin {
namespace {

TEST(ProgressBar, SaysHowFarAndHowLong) {
    const struct {
        double Done;
        double Elapsed;
        const char* Tail;
    } Cases[] = {
        {0.5, 10, " 50%  0:10 elapsed, 0:10 left"},
        {0.25, 90, " 25%  1:30 elapsed, 4:30 left"},
        {1, 3725, "100%  1:02:05 elapsed, 0:00 left"},
        {0, 2, "  0%  0:02 elapsed, ? left"},
    };
    for (const auto& C : Cases) {
        const std::string Line = ProgressBar::FractionLine(C.Done, "dcor", C.Elapsed, 78);
        EXPECT_EQ(Line.size(), 78u) << Line;
        EXPECT_EQ(Line.substr(Line.size() - std::string(C.Tail).size()), C.Tail) << Line;
        EXPECT_EQ(Line.rfind("dcor [", 0), 0u) << Line;
        const std::size_t Filled = Line.find_first_not_of('#', 6) - 6;
        const std::size_t Bar = Line.find(']') - 6;
        EXPECT_EQ(Filled, static_cast<std::size_t>(C.Done * Bar)) << Line;
    }
}

// Not a terminal: nothing is ever drawn, whatever the calls.
TEST(ProgressBar, DrawsNothingOffATerminal) {
    std::FILE* File = std::tmpfile();
    {
        ProgressBar Bar(File, true);
        Bar.Fraction(0.5, "work");
        Bar.Status("done so far");
    }
    EXPECT_EQ(std::ftell(File), 0);
    std::fclose(File);
}

}  // namespace
}  // namespace parvelin
