// The columns a user's table gave for a computation, as numbers.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/uVecMat.h"

namespace parvelin {

struct SampleTable {
    int Rows = 0;
    int Columns = 0;
    std::vector<Real> Cells;  // row-major, Rows × Columns

    // The chosen columns' header names, each column's own; empty when the
    // table has no header line.
    std::vector<std::string> Names;
    // Each chosen column's number in the file, from 1.
    std::vector<int> Sources;
    // How many of the Columns each chosen group takes, in order (X's, Y's,
    // ...); the groups' columns follow each other.
    std::vector<int> GroupWidths;
    int FileColumns = 0;   // the columns of the file, chosen or not
    long RowsOmitted = 0;  // rows left out for a missing value
    // A header line taken by its look in a blank-separated table, where one
    // is rare (the program's own sample files have none): its line and its
    // first cell that is no number. Line 0 for any other table.
    struct Guess {
        long Line = 0;
        std::string Name;
    } GuessedHeader;

    Real At(int Row, int Column) const {
        return Cells[static_cast<std::size_t>(Row - 1) * Columns + (Column - 1)];
    }
};

}  // namespace parvelin
