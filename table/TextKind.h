// Files that are tables in another form: compressed, or text in UTF-16,
// told by their first bytes, so that the user learns what to do with them
// instead of reading a fault in their first cell.
#pragma once

#include <string>

namespace parvelin {

// Why a text that starts with these bytes cannot be read as a table, with
// the way out; empty when it may be one.
std::string UnreadableKind(const std::string& FirstBytes);

}  // namespace parvelin
