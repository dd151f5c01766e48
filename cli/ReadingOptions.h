// The options that say how a user's table is read, as rows for any
// command's table: an options record with a member Reading (TableReading)
// takes them. --missing is each command's own, since the rules it offers
// differ.
#pragma once

#include <string>

#include "cli/OptionTable.h"
#include "table/ColumnChoice.h"
#include "table/TableReading.h"

namespace parvelin {

Delimiter DelimiterNamed(const std::string& Name);

// The help of a list of columns, shared by the options that take one.
extern const char* const ColumnsHelp;

template <typename Options>
OptionTable<Options> ReadingOptionRows() {
    return {
        ChoiceOption<Options>("--delimiter", "D", {"auto", ",", ";", "tab", "blanks"},
                              "what separates the cells: auto (default) tells a tab, \";\" or \",\" "
                              "from the first lines, else blanks; blanks are runs of spaces and tabs, "
                              "with lines starting with # skipped and no quoting. Otherwise cells may be "
                              "quoted in double quotes, a doubled quote standing for one",
                              [](Options& O, const std::string& Name) { O.Reading.Split = DelimiterNamed(Name); }),
        ChoiceOption<Options>("--header", "H", {"auto", "yes", "no"},
                              "whether the first line names the columns: auto (default) takes it for a "
                              "header when a cell of it is neither a number nor missing",
                              [](Options& O, const std::string& Rule) {
                                  O.Reading.Header = Rule == "yes"  ? HeaderRule::Yes
                                                     : Rule == "no" ? HeaderRule::No
                                                                    : HeaderRule::Auto;
                              }),
        ChoiceOption<Options>("--decimal", "C", {".", ","},
                              "the decimal separator of the cells (default .); with , a comma never "
                              "separates cells",
                              [](Options& O, const std::string& Mark) { O.Reading.Decimal = Mark[0]; }),
        // Read as the columns' lists read their names: "-999" in quotes is the mark -999.
        TextOption<Options>("--na-values", "LIST",
                            "comma list of further cells that mean a missing value, beside the empty "
                            "cell, NA, NaN, nan, N/A and .; one with a comma goes in double quotes",
                            [](Options& O, const std::string& List) {
                                for (const std::string& Mark : ListItems(List, "--na-values"))
                                    O.Reading.MissingMarks.push_back(Mark);
                            }),
    };
}

}  // namespace parvelin
