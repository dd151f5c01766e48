/*
 * Guesses a table's delimiter by counting candidate marks on sampled lines. CountPerLine gives one
 * set of counts per line, indexed as Candidates is, and GuessDelimiter compares them one candidate
 * at a time.
 */
#include "table/DelimiterGuess.h"

#include <array>
#include <vector>

namespace parvelin {
namespace {

constexpr int SampleLines = 20;

struct Candidate {
    char Mark;
    Delimiter Split;
};
// The order is the order of preference, and the comma must stay last: GuessDelimiter drops the
// last entry when commas are not allowed.
constexpr std::array<Candidate, 3> Candidates = {{{'\t', Delimiter::Tab},
                                                  {';', Delimiter::Semicolon},
                                                  {',', Delimiter::Comma}}};

using Counts = std::array<int, Candidates.size()>;

bool Blank(const std::string& Text, std::size_t From, std::size_t To) {
    // The first byte that is no blank decides, so a comment line counts as blank too.
    for (std::size_t I = From; I < To; ++I)
        if (Text[I] != ' ' && Text[I] != '\t' && Text[I] != '\r') return Text[I] == '#';
    return true;
}

// The candidates' counts on each sampled line; the last line counts only
// when the text ends with it.
std::vector<Counts> CountPerLine(const std::string& Text) {
    std::vector<Counts> Lines;
    bool Quoted = false;
    std::size_t LineStart = 0;
    Counts Current{};
    for (std::size_t I = 0; I < Text.size() && Lines.size() < SampleLines; ++I) {
        const char C = Text[I];
        // A doubled quote flips the state twice and so leaves it unchanged. A line feed within
        // quotes ends no line here.
        if (C == '"') Quoted = !Quoted;
        if (Quoted) continue;
        if (C == '\n') {
            if (!Blank(Text, LineStart, I)) Lines.push_back(Current);
            Current = {};
            LineStart = I + 1;
            continue;
        }
        for (std::size_t K = 0; K < Candidates.size(); ++K)
            if (C == Candidates[K].Mark) ++Current[K];
    }
    // A tail without a line feed may be cut short, so its counts are used only when no earlier
    // line was sampled.
    if (Lines.empty() && !Blank(Text, LineStart, Text.size())) Lines.push_back(Current);
    return Lines;
}

}  // namespace

Delimiter GuessDelimiter(const std::string& Text, bool CommaAllowed) {
    const std::vector<Counts> Lines = CountPerLine(Text);
    if (Lines.empty()) return Delimiter::Blanks;
    const std::size_t Considered = CommaAllowed ? Candidates.size() : Candidates.size() - 1;
    for (std::size_t K = 0; K < Considered; ++K) {
        // Counts of 2, 2, 2 are steady; 2, 3 and 0, 0 are not.
        bool Steady = Lines.front()[K] > 0;
        for (const Counts& Line : Lines) Steady = Steady && Line[K] == Lines.front()[K];
        if (Steady) return Candidates[K].Split;
    }
    for (std::size_t K = 0; K < Considered; ++K)
        if (Lines.front()[K] > 0) return Candidates[K].Split;
    return Delimiter::Blanks;
}

}  // namespace parvelin
