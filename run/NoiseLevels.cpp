/*
 * Turns a user's noise text into a list of amplitudes, or throws BadNoiseLevels. ParseNoiseLevels
 * refuses blank text, then takes text with a colon as a range and the rest as a comma list. Both
 * are cut by Split and read through Number, with Level adding the check against negative values.
 */
#include "run/NoiseLevels.h"

#include <cmath>

#include "run/NumberText.h"

namespace parvelin {
namespace {

// Empty parts are kept: "0,,1" gives three parts and "0," two, so Number refuses the empty one
// instead of it being skipped.
std::vector<std::string> Split(const std::string& Text, char Separator) {
    std::vector<std::string> Parts(1);
    for (char C : Text) {
        if (C == Separator) {
            Parts.emplace_back();
        } else {
            Parts.back() += C;
        }
    }
    return Parts;
}

Real Number(const std::string& Text, const std::string& Whole) {
    try {
        return StrToReal(Text, ".", "");
    } catch (const InvalidFloat&) {
        throw BadNoiseLevels("noise \"" + Whole + "\": \"" + Text +
                             "\" is not a number (write a list such as 0,0.25,0.5 or a range FROM:TO:STEP "
                             "such as 0:1:0.25)");
    }
}

Real Level(const std::string& Text, const std::string& Whole) {
    const Real Value = Number(Text, Whole);
    if (Value < 0) throw BadNoiseLevels("noise \"" + Whole + "\": a noise level is an amplitude, 0 or more");
    return Value;
}

std::vector<Real> Range(const std::vector<std::string>& Parts, const std::string& Whole) {
    if (Parts.size() != 3) throw BadNoiseLevels("noise \"" + Whole + "\": a range is FROM:TO:STEP, such as 0:1:0.25");
    const Real From = Level(Parts[0], Whole);
    const Real To = Level(Parts[1], Whole);
    // Read with Number, not Level, so that a negative STEP gets the message about steps below.
    const Real Step = Number(Parts[2], Whole);
    if (From > To)
        throw BadNoiseLevels("noise \"" + Whole + "\": the range runs downwards; FROM must not exceed TO");
    if (!(Step > 0)) throw BadNoiseLevels("noise \"" + Whole + "\": the STEP of a range must be greater than 0");
    // The count is decided before any level is formed, so a tiny step
    // cannot make a huge list.
    const Real Steps = std::floor((To - From) / Step + 1e-6L);
    // 0:1:0.25 gives Steps = 4, so five levels; 0:1:0.3 gives 3 and ends at 0.9. This limit also
    // keeps the cast to int below in range, even if the division overflows to infinity.
    if (Steps + 1 > MaxNoiseLevels)
        throw BadNoiseLevels("noise \"" + Whole + "\": the range gives more than " +
                             std::to_string(MaxNoiseLevels) + " levels; take a larger STEP");
    std::vector<Real> Levels;
    // Each level is formed from FROM, not from the level before, so rounding errors do not add up
    // along the range. FROM equal to TO gives one level.
    for (int K = 0; K <= static_cast<int>(Steps); ++K) Levels.push_back(From + K * Step);
    return Levels;
}

}  // namespace

std::vector<Real> ParseNoiseLevels(const std::string& Text) {
    if (Text.find_first_not_of(" \t") == std::string::npos)
        throw BadNoiseLevels("noise: no levels given (write a list such as 0,0.25,0.5 or a range FROM:TO:STEP)");
    if (Text.find(':') != std::string::npos) return Range(Split(Text, ':'), Text);
    std::vector<Real> Levels;
    for (const std::string& Part : Split(Text, ',')) Levels.push_back(Level(Part, Text));
    if (Levels.size() > static_cast<std::size_t>(MaxNoiseLevels))
        throw BadNoiseLevels("noise \"" + Text + "\": more than " + std::to_string(MaxNoiseLevels) + " levels");
    return Levels;
}

}  // namespace parvelin
