// A table's text as records of cells, read in pieces of bounded size: a
// record (a line, or more where a quoted cell holds line breaks) is split
// into cells as its bytes arrive, never held whole, so memory stays that of
// one cell however long a line is, and a line or a cell beyond the limits is
// refused as soon as it is seen.
#pragma once

#include <atomic>
#include <cstddef>
#include <istream>
#include <memory>
#include <string>

#include "table/TableReading.h"

namespace parvelin {

class RecordReader {
public:
    // Name is used in messages; Stop, when given, is checked between pieces
    // and ends the reading with Cancelled. A leading UTF-8 byte-order mark
    // is skipped.
    RecordReader(std::istream& Text, std::string Name, const std::atomic<bool>* Stop);

    // The first bytes of the text (as far as the first piece reaches), for
    // telling the delimiter before reading.
    std::string FirstBytes() const;

    // How the cells are separated; to be set before the first record.
    void SetDelimiter(Delimiter Split);

    // Starts the next record with any cell, skipping blank lines and lines
    // that start with "#"; the rest of the current record is passed over.
    // False at the end of the text.
    bool NextRecord();

    // The next cell of the current record, without its quotes and
    // surrounding blanks, into Cell; false after the record's last cell.
    bool NextCell(std::string& Cell);

    long Line() const { return RecordLine; }  // where the current record starts, from 1
    const std::string& Name() const { return TextName; }
    bool Failed() const { return In.bad(); }  // the stream broke down, not merely ended

private:
    bool Refill();
    // Refuses a line of more than MaxLineBytes bytes, its line feed aside.
    void CheckLineLength(std::size_t Bytes) const;
    int Peek() { return Pos < End || Refill() ? static_cast<unsigned char>(Buffer[Pos]) : -1; }
    void EndLine();
    void Append(std::string& Cell, const char* From, std::size_t Count, int Column);
    bool BlankCell(std::string& Cell);
    bool DelimitedCell(std::string& Cell);
    void QuotedCell(std::string& Cell);
    [[noreturn]] void Fail(const std::string& What) const;

    std::istream& In;
    std::string TextName;
    const std::atomic<bool>* Stop;
    std::unique_ptr<char[]> Buffer;  // a piece of the text, not initialised beyond End
    std::size_t Pos = 0, End = 0;
    std::size_t Before = 0;      // bytes of the text before Buffer[0]
    std::size_t LineStart = 0;   // offset of the current line's first byte
    long PhysicalLine = 1;
    long RecordLine = 0;
    int CellsRead = 0;           // of the current record
    bool InRecord = false;
    bool RecordEnded = true;
    char Separator = ' ';        // ' ' for blanks
    bool OldMacLines = false;    // CR ends the lines
};

}  // namespace parvelin
