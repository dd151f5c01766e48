/*
 * Holds the help text and the name lookup that the table-reading options share.
 */
#include "cli/ReadingOptions.h"

namespace parvelin {

const char* const ColumnsHelp =
    "comma list of column names (from the header line), numbers from 1 and ranges such as 2-5; a name with a "
    "comma goes in double quotes (--x '\"a,b\",c'). ";

Delimiter DelimiterNamed(const std::string& Name) {
    if (Name == ",") return Delimiter::Comma;
    if (Name == ";") return Delimiter::Semicolon;
    if (Name == "tab") return Delimiter::Tab;
    if (Name == "blanks") return Delimiter::Blanks;
    // "auto" arrives here, as does a name not listed above; the lookup itself reports no error.
    return Delimiter::Detect;
}

}  // namespace parvelin
