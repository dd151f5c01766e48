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

// What a reading could change to read a table it refused, for the front end
// to word as its own choice (an option, a control).
enum class TableRemedy {
    None,
    OmitMissing,   // leave out the rows with a missing value
    DecimalComma,  // read decimal commas
};

// The file was read but is not a table of finite numbers of the right shape,
// or the columns asked for are not in it; the message names the line (and
// column) or the choice at fault, and the remedy what reading would take it.
class TableFormatError : public std::runtime_error {
public:
    explicit TableFormatError(const std::string& What, TableRemedy Remedy = TableRemedy::None)
        : std::runtime_error(What), Cure(Remedy) {}
    TableRemedy Remedy() const { return Cure; }

private:
    TableRemedy Cure;
};

}  // namespace parvelin
