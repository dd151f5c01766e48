/*
 * Splits raw arguments into named options and operands, and converts option texts to numbers.
 * SplitArguments checks only names, repeats and the presence of values; what a value means is left
 * to the two readers, which the caller applies to the stored texts. Faults leave as UsageError
 * with the option's name in the message.
 */
#include "cli/CommandLine.h"

#include <algorithm>

#include "run/NumberText.h"
#include "table/CellNumber.h"

namespace parvelin {

Arguments SplitArguments(const std::vector<std::string>& Args, const std::vector<KnownOption>& Known) {
    Arguments Result;
    for (size_t I = 0; I < Args.size(); ++I) {
        const std::string& Arg = Args[I];
        // The "--" itself is dropped, and what follows is kept as operands even if it starts with
        // a dash.
        if (Arg == "--") {
            Result.Operands.insert(Result.Operands.end(), Args.begin() + I + 1, Args.end());
            break;
        }
        // A lone "-" and an empty argument count as operands.
        if (Arg.size() < 2 || Arg[0] != '-') {
            Result.Operands.push_back(Arg);
            continue;
        }
        const size_t Equals = Arg.find('=');
        // Without "=" Equals is npos, and substr then yields the whole argument.
        const std::string Name = Arg.substr(0, Equals);
        const auto Option = std::find_if(Known.begin(), Known.end(),
                                         [&](const KnownOption& K) { return Name == K.Name; });
        if (Option == Known.end()) throw UsageError("unknown option " + Name);
        if (Result.Has(Name)) throw UsageError("option " + Name + " given twice");
        std::string Value;
        if (!Option->TakesValue) {
            if (Equals != std::string::npos) throw UsageError("option " + Name + " takes no value");
        } else if (Equals != std::string::npos) {
            Value = Arg.substr(Equals + 1);
        } else if (I + 1 < Args.size()) {
            Value = Args[++I];
        } else {
            throw UsageError("option " + Name + " needs a value");
        }
        Result.Options[Name] = Value;
    }
    return Result;
}

// Scans the raw arguments without knowing which options take values, so a "--help" standing in a
// value's place counts too.
bool AsksForHelp(const std::vector<std::string>& Args) {
    for (const std::string& Arg : Args) {
        if (Arg == "--") return false;
        if (Arg == "--help" || Arg == "-h") return true;
    }
    return false;
}

Real ReadOptionNumber(const std::string& Option, const std::string& Text) {
    try {
        return StrToReal(Text, ".", "");
    } catch (const InvalidFloat& Error) {
        Real Cell = 0;
        // The cell reader is tried only after the window's reader has failed; if both fail, the
        // first one's message is reported.
        if (ParseCell(Text, Cell)) return Cell;
        throw UsageError(Option + ": " + Error.what());
    }
}

std::uint32_t ReadOptionWhole(const std::string& Option, const std::string& Text, std::uint32_t First,
                              std::uint32_t Last) {
    const std::string Expected = Option + ": \"" + Text + "\" is not a whole number from " +
                                 std::to_string(First) + " to " + std::to_string(Last);
    // Ten digits are enough for 4294967295 and fit unsigned long long, so stoull cannot overflow;
    // 9999999999 then fails the range test. Leading zeros count towards the ten.
    if (Text.empty() || Text.size() > 10 ||
        !std::all_of(Text.begin(), Text.end(), [](char C) { return C >= '0' && C <= '9'; }))
        throw UsageError(Expected);
    const unsigned long long Value = std::stoull(Text);
    if (Value < First || Value > Last) throw UsageError(Expected);
    return static_cast<std::uint32_t>(Value);
}

}  // namespace parvelin
