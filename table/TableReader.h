// A user's table read in two steps, as a dialog needs them: first what the
// table holds (its delimiter, header and number of columns), then the chosen
// columns as numbers, streamed row by row.
#pragma once

#include <atomic>
#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "table/RecordReader.h"
#include "table/SampleTable.h"
#include "table/TableReading.h"

namespace parvelin {

// Which columns to take: the groups (X, Y, ...) by name or number, or,
// without groups, the first Leading columns as a table of numbers only, in
// which every cell must be a number or missing (today's plain tables).
// Numeric adds a group before the others: every column that no group names
// and whose first row holds a number or a missing value (a table's names or
// labels in other columns are passed over).
struct ColumnRequest {
    std::vector<ColumnGroup> Groups;
    int Leading = 0;
    bool Numeric = false;
};

class TableReader {
public:
    // Reads up to the first row, guessing the delimiter and the header as
    // Options say. Name is used in messages; Stop, when given, ends the
    // reading with Cancelled once set. TableFormatError for a bad first row.
    TableReader(std::unique_ptr<std::istream> Text, std::string Name, TableReading Options,
                const std::atomic<bool>* Stop = nullptr);

    Delimiter Split() const { return Found; }
    int Columns() const { return Width; }  // of the first row; 0 for a table without rows
    const std::vector<std::string>& Names() const { return HeaderNames; }  // empty without a header

    // The rest of the table: every row must have Columns() cells; the chosen
    // cells must be numbers (or missing, by the rule of the options), and at
    // least 2 rows must remain. Read once.
    SampleTable Read(const ColumnRequest& Request);

private:
    // The columns that none of Groups names and whose first row of data
    // holds a number or a missing value; reads that row if the header's
    // question has not.
    std::vector<int> NumericColumns(const std::vector<std::vector<int>>& Groups);

    std::unique_ptr<std::istream> In;
    std::string TextName;
    TableReading Options;
    RecordReader Records;
    Delimiter Found = Delimiter::Blanks;
    int Width = 0;
    long FirstLine = 0;
    std::vector<std::string> HeaderNames;
    std::vector<std::string> FirstRow;  // the first row of data, when read with the header's question
    bool HasFirstRow = false;
    long FirstRowLine = 0;
    // In a blank-separated table whose header was guessed: the first cell
    // that is no number.
    std::string NameFound;
};

// The table in the file at Path; a TableReadError if it cannot be opened.
TableReader OpenTable(const std::string& Path, const TableReading& Options, const std::atomic<bool>* Stop = nullptr);

// The table in Text (for tests and tools that hold it in memory).
TableReader TableOfText(const std::string& Text, const std::string& Name, const TableReading& Options = {});

}  // namespace parvelin
