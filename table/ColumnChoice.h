// Which columns of a table each group takes, from the user's lists.
#pragma once

#include <string>
#include <vector>

#include "table/TableReading.h"

namespace parvelin {

// The items of a comma list, such as a group's columns: an item in double
// quotes may hold commas, a doubled quote inside it stands for one, and the
// blanks around an item are dropped. A quote never closed is a
// TableFormatError naming Option.
std::vector<std::string> ListItems(const std::string& List, const std::string& Option);

// Each group's columns (from 1, in the order listed) in a table of Columns
// columns whose header names are Names (empty without a header). An item
// that is a header name exactly is that column, even when it looks like a
// number; otherwise it must be a number or a range "A-B" with A ≤ B. Faults
// are a TableFormatError naming the option and File.
std::vector<std::vector<int>> ChooseColumns(const std::vector<ColumnGroup>& Groups,
                                            const std::vector<std::string>& Names, int Columns,
                                            const std::string& File);

}  // namespace parvelin
