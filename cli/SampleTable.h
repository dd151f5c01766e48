// Reading a user's numeric table: whitespace-separated cells, one observation
// per line, as the program's own sample files are written.
#pragma once

#include <cstddef>
#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/uVecMat.h"

namespace parvelin {

struct SampleTable {
    int Rows = 0;
    int Columns = 0;
    std::vector<Real> Cells;  // row-major, Rows × Columns

    Real At(int Row, int Column) const {
        return Cells[static_cast<std::size_t>(Row - 1) * Columns + (Column - 1)];
    }
};

// The file could not be opened or read.
class TableReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The file was read but is not a table of finite numbers of the right shape;
// the message names the line (and column) at fault.
class TableFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses one cell: a decimal number, correctly rounded to Real whatever the
// locale, or a C99 hexadecimal floating-point literal, read exactly when its
// digits fit the significand. Returns false for anything else, including
// infinities, NaNs and values that overflow.
bool ParseCell(const std::string& Cell, Real& Value);

// Parses a whole table, line by line as it is read. Blank lines and lines
// whose first non-blank character is "#" are skipped; every other line must
// have as many cells as the first one. At least 2 rows are required, and at
// most as many as a sample can count (2147483647). Name is used in messages.
SampleTable ParseSampleTable(std::istream& Text, const std::string& Name);
SampleTable ParseSampleTable(const std::string& Text, const std::string& Name);

// Reads and parses the file at Path; a table too large for the memory is a
// TableReadError that says how far the reading came.
SampleTable ReadSampleTable(const std::string& Path);

}  // namespace parvelin
