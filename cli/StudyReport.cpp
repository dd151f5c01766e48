/*
 * Writes a finished study as text or as JSON. Both formatters only read the record and return one
 * string ending in a newline. The text is a heading and a table with one line per noise level, its
 * columns kept in step by fixed widths. The JSON is built from the inside out: PerMeasure makes
 * the objects of one level, JsonObject joins them, and the outermost object is put together last.
 */
#include "cli/StudyReport.h"

#include <cstdio>

#include "run/NumberText.h"
#include "cli/Report.h"

namespace parvelin {
namespace {

// Format must take a long double, as "%.3Lf" does, because a variadic call does not convert Value
// to match. A result of more than 63 characters would be cut short, not overflow the buffer.
std::string Fixed(const char* Format, Real Value) {
    char Text[64];
    std::snprintf(Text, sizeof Text, Format, Value);
    return Text;
}

// Ends the line without the blanks that padded its last column.
void EndLine(std::string& Out) {
    while (!Out.empty() && Out.back() == ' ') Out.pop_back();
    Out += "\n";
}

// Adds blanks on the right and never cuts: "noise" at width 12 gets 7 blanks, while a text longer
// than the width comes out whole and shifts the columns after it.
std::string Padded(std::string Text, std::size_t Width) {
    if (Text.size() < Width) Text += std::string(Width - Text.size(), ' ');
    return Text;
}

// "name": value pairs, one per line, at Indent.
std::string JsonObject(const std::vector<std::pair<std::string, std::string>>& Members, const std::string& Indent) {
    // Only the names are quoted here. The values go in as they are, so each must already be valid
    // JSON: a number, a quoted string, an array or a nested object.
    std::string Out = "{";
    for (std::size_t I = 0; I < Members.size(); ++I)
        Out += (I == 0 ? "\n" : ",\n") + Indent + "  " + JsonString(Members[I].first) + ": " + Members[I].second;
    return Out + "\n" + Indent + "}";
}

// Numbers are written as quoted strings because many JSON readers turn a bare number into a
// double, which would lose the later digits.
std::string Decimal(Real Value) { return JsonString(DecimalString(Value)); }

// One member per measure, its value made by Value.
template <typename Form>
std::string PerMeasure(const StudyRecord& Record, const LevelSummary& Level, const std::string& Indent, Form Value) {
    // Names and summaries are matched by index, so Level.Measures must hold a summary for each of
    // the names, in the same order. Value must return finished JSON.
    std::vector<std::pair<std::string, std::string>> Members;
    for (std::size_t M = 0; M < Record.MeasureNames.size(); ++M)
        Members.push_back({Record.MeasureNames[M], Value(Level.Measures[M])});
    return JsonObject(Members, Indent);
}

}  // namespace

std::string FormatStudyText(const StudyRecord& Record) {
    const StudyRequest& R = Record.Request;
    std::string Out = "shape: " + std::string(RunTable[R.Shape].Name) + "\nN: " + std::to_string(Record.N) +
                      "\nreps: " + std::to_string(R.Repetitions) + "\npermutations: " + std::to_string(R.Permutations) +
                      "\nsignificance: " + RealToStr(R.Significance, ".") + "\nseed: " + std::to_string(R.Seed) +
                      "\n\n" + Padded("noise", 12);
    // The widths 16, 18, 12 and 12 are repeated in the rows below; change both together or the
    // headings no longer stand over their columns.
    for (const std::string& Name : Record.MeasureNames)
        Out += Padded(Name + " power", 16) + Padded("95% interval", 18) + Padded("mean", 12) + Padded("sd", 12);
    EndLine(Out);
    for (const LevelSummary& L : Record.Levels) {
        Out += Padded(RealToStr(L.Noise, "."), 12);
        // An interval such as "[0.123, 0.456]" takes 14 characters and so leaves 4 blanks in its
        // column. A standard deviation that does not exist is shown as NA, where the JSON has
        // null.
        for (const MeasureSummary& S : L.Measures)
            Out += Padded(Fixed("%.3Lf", S.Power), 16) +
                   Padded("[" + Fixed("%.3Lf", S.Interval.Low) + ", " + Fixed("%.3Lf", S.Interval.High) + "]", 18) +
                   Padded(Fixed("%.6Lf", S.Mean), 12) + Padded(S.Sd ? Fixed("%.6Lf", *S.Sd) : "NA", 12);
        EndLine(Out);
    }
    return Out;
}

std::string FormatStudyJson(const StudyRecord& Record) {
    const StudyRequest& R = Record.Request;
    // A vector of pairs rather than a map, so that the members come out in the order written here.
    std::vector<std::pair<std::string, std::string>> Top = {
        {"command", JsonString("study")},
        {"shape", JsonString(RunTable[R.Shape].Name)},
        {"N", std::to_string(Record.N)},
        {"reps", std::to_string(R.Repetitions)},
        {"permutations", std::to_string(R.Permutations)},
        {"significance", Decimal(R.Significance)},
        {"seed", std::to_string(R.Seed)},
        {"interval", JsonString("Wilson 95%")},
        {"fit", R.Fit ? "true" : "false"},
    };
    Top.push_back({"alpha", Decimal(R.Alpha)});
    // With --fit the scales are found anew in each repetition, so there is no single pair to
    // report and both members are left out.
    if (!R.Fit) {
        Top.push_back({"sx", Decimal(R.SX)});
        Top.push_back({"sy", Decimal(R.SY)});
    }
    std::string Levels = "[";
    const std::string Indent = "    ";
    // Nested objects need the indent of the line they start on: a level starts at 4 blanks, its
    // members at 6, and the measures inside them at 8.
    const std::string Inner = Indent + "  ";
    for (std::size_t L = 0; L < Record.Levels.size(); ++L) {
        const LevelSummary& Level = Record.Levels[L];
        const std::vector<std::pair<std::string, std::string>> Members = {
            {"noise", Decimal(Level.Noise)},
            {"power", PerMeasure(Record, Level, Inner, [](const MeasureSummary& S) { return Decimal(S.Power); })},
            {"powerInterval", PerMeasure(Record, Level, Inner,
                                         [](const MeasureSummary& S) {
                                             // The interval is an array of two quoted numbers, the
                                             // lower end first.
                                             return "[" + Decimal(S.Interval.Low) + ", " + Decimal(S.Interval.High) +
                                                    "]";
                                         })},
            {"rejections",
             PerMeasure(Record, Level, Inner, [](const MeasureSummary& S) { return std::to_string(S.Rejections); })},
            {"mean", PerMeasure(Record, Level, Inner, [](const MeasureSummary& S) { return Decimal(S.Mean); })},
            {"sd", PerMeasure(Record, Level, Inner,
                              [](const MeasureSummary& S) { return S.Sd ? Decimal(*S.Sd) : std::string("null"); })},
        };
        // The comma comes before each level but the first, so none is left over at the end, which
        // JSON does not allow.
        Levels += (L == 0 ? "\n" : ",\n") + Indent + JsonObject(Members, Indent);
    }
    Top.push_back({"levels", Levels + "\n  ]"});
    return JsonObject(Top, "") + "\n";
}

}  // namespace parvelin
