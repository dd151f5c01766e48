// The two ways reading a table fails, which front ends report differently:
// a file that cannot be read at all, and a text that is not a table.
#pragma once

#include <stdexcept>

namespace parvelin {

// The file could not be opened or read, or its table does not fit in memory.
class TableReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The file was read but is not a table of finite numbers of the right shape,
// or the columns asked for are not in it; the message names the line (and
// column) or the choice at fault.
class TableFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace parvelin
