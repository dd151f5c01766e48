/*
 * Holds the parts of the option tables that do not depend on a command's options type, for the
 * header's templates to call. Some build help and message text, with HelpEntry wrapping words
 * greedily into an indented column. The others check choices and operands, and report bad input by
 * throwing a UsageError.
 */
#include "cli/OptionTable.h"

#include <algorithm>

namespace parvelin {
namespace {

// The help's text column and the width it is wrapped to, which leaves the
// manual page's formatter room on an 80-column terminal.
constexpr std::size_t HelpColumn = 16;
constexpr std::size_t HelpWidth = 76;

}  // namespace

std::string ListOf(const std::vector<std::string>& Words, const std::string& Last) {
    std::string Text;
    for (std::size_t K = 0; K < Words.size(); ++K) {
        // The last word gets Last instead of a comma: three words with "or" give "a, b or c".
        if (K > 0) Text += K + 1 == Words.size() ? " " + Last + " " : ", ";
        Text += Words[K];
    }
    return Text;
}

std::string RangeText(std::uint32_t First, std::uint32_t Last) {
    return std::to_string(First) + " to " + std::to_string(Last);
}

std::string WithRange(std::string Help, std::uint32_t First, std::uint32_t Last) {
    const std::string Mark = "{range}";
    const std::size_t At = Help.find(Mark);
    // Replaces the first mark only; help without one is returned unchanged.
    if (At != std::string::npos) Help.replace(At, Mark.size(), RangeText(First, Last));
    return Help;
}

std::string HelpEntry(const std::string& Label, const std::string& Help) {
    const std::string Indent(HelpColumn, ' ');
    std::string Lines = "  " + Label;
    std::string Line;
    // A label fits if two blanks before it and one after leave it within the column, so up to 13
    // characters; "--permutations K" has 16 and gets its own line.
    if (Lines.size() + 1 > HelpColumn) {
        Lines += "\n";
        Line = Indent;
    } else {
        Line = Lines + std::string(HelpColumn - Lines.size(), ' ');
        Lines.clear();
    }
    bool Empty = true;  // nothing of the help on Line yet
    std::size_t At = 0;
    while (At < Help.size()) {
        if (Help[At] == '\n') {
            Lines += Line + "\n";
            Line = Indent;
            Empty = true;
            ++At;
            continue;
        }
        if (Help[At] == ' ') {
            ++At;
            continue;
        }
        const std::size_t End = Help.find_first_of(" \n", At);
        std::string Word = Help.substr(At, End == std::string::npos ? std::string::npos : End - At);
        At += Word.size();
        // Done after the split at blanks, so the joined words are measured and moved as one.
        std::replace(Word.begin(), Word.end(), '~', ' ');
        // A word too long for any line is still placed on an empty one, so the loop always
        // advances.
        if (!Empty && Line.size() + 1 + Word.size() > HelpWidth) {
            Lines += Line + "\n";
            Line = Indent;
            Empty = true;
        }
        Line += (Empty ? "" : " ") + Word;
        Empty = false;
    }
    return Lines + Line + "\n";
}

void CheckChoice(const std::string& Option, const std::string& Text, const std::vector<std::string>& Choices) {
    for (const std::string& Choice : Choices)
        if (Text == Choice) return;
    const std::string Which =
        Choices.size() == 2 ? "neither " + Choices[0] + " nor " + Choices[1] : "none of " + ListOf(Choices, "and");
    throw UsageError(Option + ": \"" + Text + "\" is " + Which);
}

const std::string& OneOperand(const std::vector<std::string>& Operands, const std::string& What) {
    if (Operands.empty()) throw UsageError("missing " + What);
    if (Operands.size() > 1) throw UsageError("unexpected argument \"" + Operands[1] + "\"");
    return Operands.front();
}

}  // namespace parvelin
