// A cell as a message quotes it: short, on one line, every byte visible.
#pragma once

#include <string>

namespace parvelin {

// Text in double quotes, cut after 40 bytes (at a character's start) with
// "…"; control bytes are shown as \0, \t, \r, \n or \xHH and a backslash or
// a double quote is escaped, so that the quote is unambiguous.
std::string QuotedCell(const std::string& Text);

// A file's name as a message shows it: as it is, but for its control bytes,
// which are shown as in a quoted cell, so that no name can move the cursor or
// hide the rest of a message.
std::string VisibleName(const std::string& Name);

}  // namespace parvelin
