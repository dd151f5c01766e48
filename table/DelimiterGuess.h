// Telling how a table's cells are separated from its first lines.
#pragma once

#include <string>

#include "table/TableReading.h"

namespace parvelin {

// Looks at the first 20 lines in Text that are neither blank nor comments
// ("#"), counting tabs, semicolons and commas outside double quotes. The
// first of them (in that order) that every complete line holds equally often
// and the first line holds at all is the delimiter; failing that, the first
// the first line holds; failing that, blanks: a table of today's whitespace
// format is read as before. Without CommaAllowed (decimal commas) a comma is
// never chosen.
Delimiter GuessDelimiter(const std::string& Text, bool CommaAllowed);

}  // namespace parvelin
