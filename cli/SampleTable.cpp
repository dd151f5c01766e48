/*
 * Turns whitespace-separated text into a row-major table of finite Reals, or throws an error that
 * names the source. Control runs from ReadSampleTable, which opens the file, to the stream form of
 * ParseSampleTable, which splits each line with SplitCells and hands every cell to ParseCell; that
 * checks the syntax before it converts. The string form wraps its text in a stream and takes the
 * same path. Trouble with the file or the memory is a TableReadError, trouble with the contents a
 * TableFormatError.
 */
#include "cli/SampleTable.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <new>
#include <locale.h>
#include <sstream>

#include "run/CLocale.h"

namespace parvelin {
namespace {

// The casts matter where char is signed: a byte from 0x80 up would reach the classification
// functions as a negative number, for which they are undefined.
bool IsDigit(char C, bool Hex) {
    return Hex ? std::isxdigit(static_cast<unsigned char>(C)) != 0 : std::isdigit(static_cast<unsigned char>(C)) != 0;
}

// Accepts [+-] digits [. digits] [e [+-] digits] with at least one mantissa
// digit, or the same in hexadecimal after "0x" with a "p" exponent. strtold
// alone would also take "inf", "nan" and a trailing mess, which a table of
// measurements must not contain.
bool HasNumberSyntax(const std::string& Cell) {
    size_t I = 0;
    const size_t End = Cell.size();
    if (I < End && (Cell[I] == '+' || Cell[I] == '-')) ++I;
    bool Hex = false;
    if (I + 1 < End && Cell[I] == '0' && (Cell[I + 1] == 'x' || Cell[I + 1] == 'X')) {
        Hex = true;
        I += 2;
    }
    // Counts the digits on both sides of the point together, so "5." and ".5" pass, while ".", "+"
    // and a bare "0x" end with none and fail.
    size_t Digits = 0;
    while (I < End && IsDigit(Cell[I], Hex)) ++I, ++Digits;
    if (I < End && Cell[I] == '.') {
        ++I;
        while (I < End && IsDigit(Cell[I], Hex)) ++I, ++Digits;
    }
    if (Digits == 0) return false;
    // In hexadecimal "e" is itself a digit, hence the other mark: "0x1e3" is 483, "1e3" is 1000.
    // The exponent's digits are decimal in both forms.
    const char Mark = Hex ? 'p' : 'e';
    if (I < End && std::tolower(static_cast<unsigned char>(Cell[I])) == Mark) {
        ++I;
        if (I < End && (Cell[I] == '+' || Cell[I] == '-')) ++I;
        size_t ExponentDigits = 0;
        while (I < End && IsDigit(Cell[I], false)) ++I, ++ExponentDigits;
        if (ExponentDigits == 0) return false;
    }
    return I == End;
}

// The cells of a line, separated by blanks and tabs (and the CR of a CR LF
// line end), into Cells, which keeps its storage from line to line: a table
// of a million rows is split without a million allocations.
void SplitCells(const std::string& Line, std::vector<std::string>& Cells) {
    // Counts the cells of this line; strings left from the line before are overwritten in place,
    // and a new one is added only when they run out.
    std::size_t Used = 0;
    std::size_t I = 0;
    while (true) {
        while (I < Line.size() && std::isspace(static_cast<unsigned char>(Line[I]))) ++I;
        if (I == Line.size()) break;
        const std::size_t Start = I;
        while (I < Line.size() && !std::isspace(static_cast<unsigned char>(Line[I]))) ++I;
        if (Used == Cells.size()) Cells.emplace_back();
        Cells[Used++].assign(Line, Start, I - Start);
    }
    // Drops the strings left over from a longer line before, which would otherwise count as cells
    // of this one; a blank line ends with none.
    Cells.resize(Used);
}

}  // namespace

bool ParseCell(const std::string& Cell, Real& Value) {
    if (!HasNumberSyntax(Cell)) return false;
    errno = 0;
    char* Stop = nullptr;
    const Real Parsed = strtold_l(Cell.c_str(), &Stop, CLocale());
    // A number too large for Real, such as "1e5000", comes back infinite and is refused here;
    // Value is written only on success.
    if (Stop != Cell.c_str() + Cell.size() || !std::isfinite(Parsed)) return false;
    Value = Parsed;
    return true;
}

SampleTable ParseSampleTable(std::istream& Lines, const std::string& Name) {
    SampleTable Table;
    long FirstLine = 0;
    long LineNumber = 0;
    std::string Line;
    std::vector<std::string> Cells;
    while (std::getline(Lines, Line)) {
        ++LineNumber;
        SplitCells(Line, Cells);
        // Skipped lines have already been counted, so messages give the line's place in the file.
        // The emptiness test must come first, as front() needs a cell.
        if (Cells.empty() || Cells.front()[0] == '#') continue;
        const auto Where = [&] { return Name + ":" + std::to_string(LineNumber) + ": "; };
        if (Table.Rows == 0) {
            FirstLine = LineNumber;
            Table.Columns = static_cast<int>(Cells.size());
        } else if (static_cast<int>(Cells.size()) != Table.Columns) {
            throw TableFormatError(Where() + "found " + std::to_string(Cells.size()) + " columns, but line " +
                                   std::to_string(FirstLine) + " has " + std::to_string(Table.Columns));
        }
        // Tested before the increment below, so that Rows cannot overflow its int.
        if (Table.Rows == std::numeric_limits<int>::max())
            throw TableFormatError(Where() + "more than " + std::to_string(Table.Rows) +
                                   " rows; no sample can count more observations");
        for (size_t K = 0; K < Cells.size(); ++K) {
            Real Value = 0;
            if (!ParseCell(Cells[K], Value))
                throw TableFormatError(Where() + "column " + std::to_string(K + 1) + ": \"" + Cells[K] +
                                       "\" is not a finite number");
            Table.Cells.push_back(Value);
        }
        ++Table.Rows;
    }
    if (Table.Rows < 2)
        throw TableFormatError(Name + ": " + std::to_string(Table.Rows) +
                               " rows of numbers; at least 2 observations are needed");
    return Table;
}

SampleTable ParseSampleTable(const std::string& Text, const std::string& Name) {
    std::istringstream Lines(Text);
    return ParseSampleTable(Lines, Name);
}

SampleTable ReadSampleTable(const std::string& Path) {
    // With an error code the directory test does not throw: a path that does not exist counts as
    // no directory, and the failed opening below reports it.
    std::error_code Ignored;
    if (std::filesystem::is_directory(Path, Ignored)) throw TableReadError("cannot read " + Path + ": it is a directory");
    std::ifstream File(Path, std::ios::binary);
    if (!File) throw TableReadError("cannot read " + Path + ": " + std::strerror(errno));
    SampleTable Table;
    try {
        Table = ParseSampleTable(File, Path);
    } catch (const std::bad_alloc&) {
        throw TableReadError("cannot read " + Path + ": the table does not fit in memory");
    }
    // A read error ends the line loop just as the end of the file does; only bad() tells a table
    // cut short from a whole one.
    if (File.bad()) throw TableReadError("cannot read " + Path + ": " + std::strerror(errno));
    return Table;
}

}  // namespace parvelin
