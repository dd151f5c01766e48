// How a user's table is to be read, as every front end (the tool's options,
// the window's dialog, the Python module) fills it in, and the limits that
// keep a hostile file from taking the machine's memory or time.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace parvelin {

enum class Delimiter {
    Detect,     // from the first lines: tab, semicolon or comma, else blanks
    Blanks,     // runs of blanks and tabs, "#" lines skipped, no quoting
    Comma,
    Semicolon,
    Tab,
};

enum class HeaderRule {
    Auto,  // a first line with a cell that is neither a number nor missing
    Yes,
    No,
};

enum class MissingRule {
    Error,  // a missing value in a chosen column stops the reading
    Omit,   // the row is left out and counted
    // The cell is kept as a quiet NaN, for a computation that chooses its
    // rows per pair of columns.
    Keep,
};

struct TableReading {
    Delimiter Split = Delimiter::Detect;
    HeaderRule Header = HeaderRule::Auto;
    char Decimal = '.';  // or ','; a comma then never separates cells
    // Cells that mean "no value", compared after quotes and surrounding
    // blanks are removed; a front end may add the user's own.
    std::vector<std::string> MissingMarks = {"", "NA", "NaN", "nan", "N/A", "."};
    MissingRule Missing = MissingRule::Error;
};

// One group of columns a computation takes (X, Y, the given Z, ...):
// Option names it in messages ("--x"); Columns lists header names, numbers
// from 1 and ranges "3-7", separated by commas, a name with a comma in
// double quotes.
struct ColumnGroup {
    std::string Option;
    std::string Columns;
};

// What a table may hold. No sensible table comes near them; they are there
// so that a file of one endless line (or /dev/zero) is refused at once.
constexpr std::size_t MaxCellBytes = std::size_t(1) << 16;  // a number written out in full fits
constexpr std::size_t MaxLineBytes = std::size_t(1) << 24;
constexpr int MaxTableColumns = 1000000;

}  // namespace parvelin
