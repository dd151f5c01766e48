/*
 * Gathers a command's results, fit and permutation tests into a Report and writes it as text or
 * JSON. The Add functions fill the record; the two Format functions only read it. For JSON, each
 * level is first turned into a list of names and finished literals, then joined by JsonObject, so
 * inner objects are complete text before the outer one is built. Strings and names pass through
 * JsonString, which keeps the output valid whatever bytes they hold.
 */
#include "cli/Report.h"

#include <cstdio>

#include "run/NumberText.h"

namespace parvelin {
namespace {

void AddLine(std::string& Out, const std::string& Name, const std::string& Value) {
    Out += Name + ": " + Value + "\n";
}

using Member = std::pair<std::string, std::string>;  // name, JSON literal

// Members are written one per line, nested objects indented by two blanks
// per level.
std::string JsonObject(const std::vector<Member>& Members, int Depth) {
    // Depth is the level of the object itself: at 1 its members are indented by four blanks and
    // its closing brace by two. A nested object comes in as finished text, so its caller has to
    // pass the matching depth.
    const std::string Indent(2 * (Depth + 1), ' ');
    std::string Out = "{";
    for (size_t I = 0; I < Members.size(); ++I) {
        Out += (I == 0 ? "\n" : ",\n") + Indent + JsonString(Members[I].first) + ": " + Members[I].second;
    }
    return Out + "\n" + std::string(2 * Depth, ' ') + "}";
}

// Serves both the decimal and the hexadecimal form of the fit, which keeps their names and order
// alike.
std::vector<NamedValue> FitValues(const FitRecord& Fit) {
    return {{"sx", Fit.SX}, {"sy", Fit.SY}, {"logSx", Fit.LogSX}, {"logSy", Fit.LogSY}, {"minusR", Fit.MinusR}};
}

std::vector<Member> FitCounts(const FitRecord& Fit) {
    return {{"evaluations", std::to_string(Fit.CovarianceEvaluations + Fit.CorrelationEvaluations)},
            {"covarianceEvaluations", std::to_string(Fit.CovarianceEvaluations)},
            {"correlationEvaluations", std::to_string(Fit.CorrelationEvaluations)}};
}

// The numbers become JSON strings, not JSON numbers, so a reader gets the digits as Form wrote
// them, without a parser's rounding.
std::vector<Member> Strings(const std::vector<NamedValue>& Values, std::string (*Form)(Real)) {
    std::vector<Member> Members;
    for (const NamedValue& V : Values) Members.push_back({V.Name, JsonString(Form(V.Value))});
    return Members;
}

}  // namespace

// The logarithms come from the correlation stage of the fit, while the evaluations of both stages
// are kept apart. MinusR is the fit's R with its sign turned.
FitRecord FitRecordOf(const ScaleFitSummary& Fit) {
    FitRecord Record;
    Record.SX = Fit.SX;
    Record.SY = Fit.SY;
    Record.LogSX = Fit.Correlation.LogSX;
    Record.LogSY = Fit.Correlation.LogSY;
    Record.MinusR = -Fit.R();
    Record.CovarianceEvaluations = Fit.Covariance.Evaluations;
    Record.CorrelationEvaluations = Fit.Correlation.Evaluations;
    return Record;
}

void AddResults(const std::vector<Reading>& Results, const std::optional<ScaleFitSummary>& Fit, Report& Out) {
    for (const Reading& R : Results) Out.Results.push_back({QuantityName(R.What), R.Value});
    if (Fit) Out.Fit = FitRecordOf(*Fit);
}

// Fills both lists under the same names. AddPermutationTests adds p-values without counts, and
// FormatJson then leaves the counts' object out.
void AddPermutations(const PermutationOutcome& Test, Report& Out) {
    Out.About.push_back({"permutations", std::to_string(Test.Permutations)});
    Out.About.push_back({"permutationSeed", std::to_string(Test.Seed)});
    for (const PValue& P : Test.PValues) {
        Out.PValues.push_back({QuantityName(P.What), P.Value});
        Out.AtLeastObserved.push_back({QuantityName(P.What), P.AtLeastObserved});
    }
}

const char* MethodName(StatisticMethod Method) {
    switch (Method) {
    case StatisticMethod::Sorted: return "sorted";
    case StatisticMethod::Streamed: return "streamed";
    case StatisticMethod::Exact: break;
    }
    return "exact";
}

namespace {

// The length of the well-formed UTF-8 sequence at Text[At], or 0 if the
// bytes there are none (a stray continuation byte, an overlong form, a
// surrogate, beyond U+10FFFF, cut short).
std::size_t Utf8Length(const std::string& Text, std::size_t At) {
    // A plain char may be signed; without the cast, bytes from 0x80 up could compare as negative.
    const auto Byte = [&](std::size_t K) { return static_cast<unsigned char>(Text[K]); };
    const unsigned char Lead = Byte(At);
    if (Lead < 0x80) return 1;
    std::size_t Length = 0;
    unsigned char Low = 0x80, High = 0xBF;  // the range of the second byte
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII characters.
    if (Lead >= 0xC2 && Lead <= 0xDF) {
        Length = 2;
    } else if (Lead >= 0xE0 && Lead <= 0xEF) {
        Length = 3;
        // After 0xE0 a second byte below 0xA0 would spell a character under U+0800, which fits in
        // two bytes; after 0xED one above 0x9F would spell a surrogate.
        if (Lead == 0xE0) Low = 0xA0;
        if (Lead == 0xED) High = 0x9F;
    } else if (Lead >= 0xF0 && Lead <= 0xF4) {
        Length = 4;
        // The same for four bytes: after 0xF0 a second byte below 0x90 stays under U+10000, and
        // after 0xF4 one above 0x8F goes beyond U+10FFFF.
        if (Lead == 0xF0) Low = 0x90;
        if (Lead == 0xF4) High = 0x8F;
    } else {
        return 0;
    }
    // Has to come before the later bytes are read: 0xE2 0x82 at the end of the text asks for three
    // bytes, has two, and gives 0.
    if (At + Length > Text.size()) return 0;
    if (Byte(At + 1) < Low || Byte(At + 1) > High) return 0;
    for (std::size_t K = At + 2; K < At + Length; ++K)
        if (Byte(K) < 0x80 || Byte(K) > 0xBF) return 0;
    return Length;
}

}  // namespace

// Returns the text with its quotes. It advances by whole UTF-8 sequences; a malformed one costs a
// single byte, and reading resumes at the next.
std::string JsonString(const std::string& Text) {
    std::string Out = "\"";
    for (std::size_t At = 0; At < Text.size(); ++At) {
        const char C = Text[At];
        const std::size_t Length = Utf8Length(Text, At);
        if (Length == 0) {
            // JSON is Unicode: a byte that is no UTF-8 (a file name in
            // another encoding) becomes the replacement character.
            Out += "\\ufffd";
        } else if (Length > 1) {
            Out += Text.substr(At, Length);
            // The loop adds the last step itself: a three-byte character at 5 moves At to 7, and
            // the next round starts at 8.
            At += Length - 1;
        } else if (C == '"' || C == '\\') {
            Out += '\\';
            Out += C;
        } else if (static_cast<unsigned char>(C) < 0x20) {
            char Escape[8];
            std::snprintf(Escape, sizeof Escape, "\\u%04x", static_cast<unsigned>(C));
            Out += Escape;
        } else {
            Out += C;
        }
    }
    return Out + "\"";
}

std::string FormatText(const Report& Out) {
    std::string Text;
    for (const NamedValue& V : Out.Results) AddLine(Text, V.Name, RealToStr(V.Value, "."));
    // The fitted scales and the maximum are among the results, as the window
    // shows them; what the window does not show follows.
    if (Out.Fit) {
        AddLine(Text, "logSx", RealToStr(Out.Fit->LogSX, "."));
        AddLine(Text, "logSy", RealToStr(Out.Fit->LogSY, "."));
        for (const Member& Count : FitCounts(*Out.Fit)) AddLine(Text, Count.first, Count.second);
    }
    for (const NamedValue& P : Out.PValues) AddLine(Text, P.Name + "PValue", RealToStr(P.Value, "."));
    return Text;
}

// The depth passed to each JsonObject follows its place in the result: 1 for an object directly in
// the report, 2 for those inside "exact".
std::string FormatJson(const Report& Out, bool Exact) {
    std::vector<Member> Members = Out.About;
    std::vector<Member> Inputs = Out.InputFlags;
    // The flags are literals already and come first; the numbers are formatted and follow in the
    // same object.
    for (const Member& Number : Strings(Out.Inputs, DecimalString)) Inputs.push_back(Number);
    Members.push_back({"inputs", JsonObject(Inputs, 1)});
    Members.push_back({"results", JsonObject(Strings(Out.Results, DecimalString), 1)});
    if (Out.Fit) {
        std::vector<Member> Fit = Strings(FitValues(*Out.Fit), DecimalString);
        for (const Member& Count : FitCounts(*Out.Fit)) Fit.push_back(Count);
        Members.push_back({"fit", JsonObject(Fit, 1)});
    }
    // Empty lists leave no member behind, so a report without permutation tests has neither of
    // these two objects.
    if (!Out.AtLeastObserved.empty()) {
        std::vector<Member> Counts;
        for (const auto& [Name, Count] : Out.AtLeastObserved) Counts.push_back({Name, std::to_string(Count)});
        Members.push_back({"permutedAtLeastObserved", JsonObject(Counts, 1)});
    }
    if (!Out.PValues.empty()) {
        Members.push_back({"pValues", JsonObject(Strings(Out.PValues, ShortestDecimal), 1)});
    }
    // Repeats only the real numbers, in hexadecimal; flags and counts have been written in full
    // above.
    if (Exact) {
        std::vector<Member> Hex = {{"inputs", JsonObject(Strings(Out.Inputs, HexString), 2)},
                                   {"results", JsonObject(Strings(Out.Results, HexString), 2)}};
        if (Out.Fit) Hex.push_back({"fit", JsonObject(Strings(FitValues(*Out.Fit), HexString), 2)});
        if (!Out.PValues.empty()) Hex.push_back({"pValues", JsonObject(Strings(Out.PValues, HexString), 2)});
        Members.push_back({"exact", JsonObject(Hex, 1)});
    }
    return JsonObject(Members, 0) + "\n";
}

}  // namespace parvelin
