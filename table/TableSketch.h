// A first look at a user's table, as a dialog shows it before reading it
// whole: how it is split and read, its columns and names, which columns hold
// numbers in its first rows, and what makes it no table at all. It reads no
// more than the first rows, so that a large file answers at once.
#pragma once

#include <string>
#include <vector>

#include "table/TableReading.h"

namespace parvelin {

struct TableSketch {
    TableReading Reading;  // the options with the delimiter and decimal separator found
    int Columns = 0;
    std::vector<std::string> Names;  // empty without a header
    int RowsSeen = 0;                // rows of data among the first lines read
    // Of each column: every cell of the rows seen is a number or missing, and
    // one at least is a number.
    std::vector<bool> Numeric;
    // Column 1 has no name (or the table no header) and counts its rows
    // 0, 1, 2 ... or 1, 2, 3 ...: the row names R and pandas write.
    bool RunningIndex = false;
    // Why the file cannot be a table ("the file is empty"), empty if it may be.
    std::string Fault;
};

// Looks at the first rows of the file at Path. Options.Decimal '\0' asks for
// the decimal separator to be told from the text (DecimalGuess). A file
// that cannot be opened, or whose first rows already fail, says why in
// Fault.
TableSketch SketchTable(const std::string& Path, TableReading Options, bool GuessDecimal);

// The decimal separator of a table's first bytes: "," where no comma
// separates its cells and its numbers are written with decimal commas (a
// European ";"- or tab-separated export), else ".".
char DecimalGuess(const std::string& FirstBytes);

// The columns a correlation of two takes by default, from 1: the first two
// numeric ones that are not a running index; 1 and 2 where there are none.
std::pair<int, int> DefaultColumns(const TableSketch& Sketch);

}  // namespace parvelin
