// Splitting a subcommand's arguments into options and operands, and reading
// the values of options. Every fault is a UsageError, which the tool reports
// with exit code 2 before it does anything.
#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/uVecMat.h"

namespace parvelin {

// A bad command line: an unknown option, a missing or malformed value, a
// wrong number of operands, options that exclude each other.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct KnownOption {
    const char* Name;  // with its dashes: "--noise"
    bool TakesValue;
};

struct Arguments {
    std::map<std::string, std::string> Options;  // name → value ("" for a flag)
    std::vector<std::string> Operands;

    bool Has(const std::string& Name) const { return Options.count(Name) != 0; }
};

// Accepts "--name value" and "--name=value"; a value may start with "-"
// ("--im -1"). After "--" every argument is an operand. An option given twice
// is refused rather than letting one silently win.
Arguments SplitArguments(const std::vector<std::string>& Args, const std::vector<KnownOption>& Known);

// Whether "--help" or "-h" comes before any "--".
bool AsksForHelp(const std::vector<std::string>& Args);

// A number as the window reads a field, with "." as the decimal separator and
// no thousands separator, or as a table cell is read (a hexadecimal literal
// such as 0x1.8p+1 is exact); the message of a text that is neither is the
// window's.
Real ReadOptionNumber(const std::string& Option, const std::string& Text);

// A whole number in First..Last, decimal digits only.
std::uint32_t ReadOptionWhole(const std::string& Option, const std::string& Text, std::uint32_t First,
                              std::uint32_t Last);

}  // namespace parvelin
