// A command's options described once: each row holds the option's name, the
// name of its value, its help text and how its value is read and checked into
// the command's options record. The same table splits the arguments, reads
// every value and writes the option lines of --help (and so of the manual
// page), so that they cannot disagree. A limit is written once, in the row
// that checks it; the help prints it from there.
//
// A new option is one row in its command's table (or in CommonOptions.h for
// every command) and one member in the command's options record; a check
// that involves several options goes into the command's parse function,
// after the table has read every value.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "core/uVecMat.h"

namespace parvelin {

template <typename Options>
struct Option {
    std::string Name;       // with its dashes: "--noise"
    std::string ValueName;  // "A" in "--noise A"; empty for a flag
    // One paragraph, wrapped when printed; "\n" breaks a line there, and "~"
    // is a blank where it is never broken ("(1~+~K)").
    std::string Help;
    // Reads the value's text ("" for a flag) into the options; a UsageError
    // for a value that is not valid.
    std::function<void(Options&, const std::string&)> Read;
};

template <typename Options>
using OptionTable = std::vector<Option<Options>>;

// What the table made of the arguments.
template <typename Options>
struct Parsed {
    Options Values;
    std::vector<std::string> Operands;
    std::set<std::string> Given;  // the names of the options given

    bool Has(const std::string& Name) const { return Given.count(Name) != 0; }
};

// "a", "a or b", "a, b or c" (Last "and" for "a, b and c").
std::string ListOf(const std::vector<std::string>& Words, const std::string& Last);

// "First to Last", as the help and the messages give a range.
std::string RangeText(std::uint32_t First, std::uint32_t Last);

// An option's lines in --help: Label ("--noise A") from column 3, the help
// wrapped from column 17 (on the next line when the label is too long).
std::string HelpEntry(const std::string& Label, const std::string& Help);

// --- Rows of the usual kinds. Set stores the value read. ---

template <typename Options>
Option<Options> FlagOption(std::string Name, std::string Help, std::function<void(Options&)> Set) {
    return {std::move(Name), "", std::move(Help), [Set](Options& O, const std::string&) { Set(O); }};
}

// A text taken as it is; Set may refuse it with a UsageError.
template <typename Options>
Option<Options> TextOption(std::string Name, std::string ValueName, std::string Help,
                           std::function<void(Options&, const std::string&)> Set) {
    return {std::move(Name), std::move(ValueName), std::move(Help), std::move(Set)};
}

// A number read as the window reads its fields, or as a table cell (see
// ReadOptionNumber).
template <typename Options>
Option<Options> NumberOption(std::string Name, std::string ValueName, std::string Help,
                             std::function<void(Options&, Real)> Set) {
    const std::string Option = Name;
    return {std::move(Name), std::move(ValueName), std::move(Help),
            [Option, Set](Options& O, const std::string& Text) { Set(O, ReadOptionNumber(Option, Text)); }};
}

// A whole number from First to Last; "{range}" in Help prints the limits.
std::string WithRange(std::string Help, std::uint32_t First, std::uint32_t Last);

template <typename Options>
Option<Options> WholeOption(std::string Name, std::string ValueName, std::uint32_t First, std::uint32_t Last,
                            std::string Help, std::function<void(Options&, std::uint32_t)> Set) {
    const std::string Option = Name;
    return {std::move(Name), std::move(ValueName), WithRange(std::move(Help), First, Last),
            [Option, First, Last, Set](Options& O, const std::string& Text) {
                Set(O, ReadOptionWhole(Option, Text, First, Last));
            }};
}

// One of the given words; Set receives the word.
void CheckChoice(const std::string& Option, const std::string& Text, const std::vector<std::string>& Choices);

template <typename Options>
Option<Options> ChoiceOption(std::string Name, std::string ValueName, std::vector<std::string> Choices,
                             std::string Help, std::function<void(Options&, const std::string&)> Set) {
    const std::string Option = Name;
    return {std::move(Name), std::move(ValueName), std::move(Help),
            [Option, Choices, Set](Options& O, const std::string& Text) {
                CheckChoice(Option, Text, Choices);
                Set(O, Text);
            }};
}

// --- Using a table. ---

// Splits the arguments by the table's names, then reads the value of every
// option given, in the table's order, into a default record.
template <typename Options>
Parsed<Options> ParseArguments(const OptionTable<Options>& Table, const std::vector<std::string>& Args) {
    std::vector<KnownOption> Known;
    for (const Option<Options>& Row : Table) Known.push_back({Row.Name.c_str(), !Row.ValueName.empty()});
    const Arguments Split = SplitArguments(Args, Known);
    Parsed<Options> Result;
    Result.Operands = Split.Operands;
    for (const Option<Options>& Row : Table) {
        if (!Split.Has(Row.Name)) continue;
        Row.Read(Result.Values, Split.Options.at(Row.Name));
        Result.Given.insert(Row.Name);
    }
    return Result;
}

// The option lines of --help, in the table's order, and the help option.
template <typename Options>
std::string OptionsHelp(const OptionTable<Options>& Table) {
    std::string Lines;
    for (const Option<Options>& Row : Table)
        Lines += HelpEntry(Row.ValueName.empty() ? Row.Name : Row.Name + " " + Row.ValueName, Row.Help);
    return Lines + HelpEntry("-h, --help", "show this help");
}

// The single operand of a command ("SHAPE", "FILE"), or a UsageError.
const std::string& OneOperand(const std::vector<std::string>& Operands, const std::string& What);

}  // namespace parvelin
