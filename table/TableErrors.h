// The two ways reading a table fails, which front ends report differently:
// a file that cannot be read at all, and a text that is not a table.
#pragma once

#include <stdexcept>
#include <string>

namespace parvelin {

// The file could not be opened or read, or its table does not fit in memory.
class TableReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A choice of the reading that would get past a fault: each front end words
// it in its own terms (the tool's message names its option).
enum class TableRemedy {
    None,
    OmitMissing,   // leave out the rows with a missing value
    DecimalComma,  // read "," as the decimal separator
};

// The file was read but is not a table of finite numbers of the right shape,
// or the columns asked for are not in it; the message names the line (and
// column) or the choice at fault, then the tool's option that helps.
class TableFormatError : public std::runtime_error {
public:
    explicit TableFormatError(const std::string& Message) : std::runtime_error(Message), Plain(Message) {}
    TableFormatError(const std::string& Fault, TableRemedy Remedy)
        : std::runtime_error(Fault + ToolWords(Remedy)), Plain(Fault), Help(Remedy) {}

    // The message without the remedy, and the remedy.
    const std::string& Fault() const { return Plain; }
    TableRemedy Remedy() const { return Help; }

private:
    static std::string ToolWords(TableRemedy Remedy) {
        switch (Remedy) {
        case TableRemedy::OmitMissing:
            return "; --missing omit leaves out the rows with a missing value";
        case TableRemedy::DecimalComma:
            return "; --decimal , reads decimal commas";
        case TableRemedy::None:
            break;
        }
        return "";
    }

    std::string Plain;
    TableRemedy Help = TableRemedy::None;
};

}  // namespace parvelin
