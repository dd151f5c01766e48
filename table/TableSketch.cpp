/*
 * Summarizes a table file from its first 64 KiB without reading it whole. SketchTable tells the
 * decimal separator from those bytes if asked, opens the file through a TableReader to settle
 * delimiter and header, and then splits the same bytes again to classify the columns by their
 * first rows. An error in opening or in the first row ends up in the sketch's Fault instead of
 * being thrown. DefaultColumns later picks two columns from the finished sketch.
 */
#include "table/TableSketch.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "table/CellNumber.h"
#include "table/DelimiterGuess.h"
#include "table/RecordReader.h"
#include "table/TableErrors.h"
#include "table/TableReader.h"

namespace parvelin {
namespace {

constexpr std::size_t HeadBytes = std::size_t(1) << 16;
constexpr int SketchRows = 20;

bool Missing(const TableReading& Options, const std::string& Cell) {
    return std::find(Options.MissingMarks.begin(), Options.MissingMarks.end(), Cell) != Options.MissingMarks.end();
}

// Binary data rather than text: NUL bytes, or control characters beyond
// tabs, line ends and form feeds in more than one byte of a hundred.
bool Binary(const std::string& Head) {
    std::size_t Control = 0;
    for (const char C : Head) {
        if (C == '\0') return true;
        const auto U = static_cast<unsigned char>(C);
        if (U < 32 && C != '\t' && C != '\n' && C != '\r' && C != '\f') ++Control;
    }
    // Integer arithmetic for more than one percent: among 1000 bytes 10 control characters still
    // pass as text, 11 do not. An empty head is not binary.
    return Control * 100 > Head.size();
}

// A shorter file gives just its bytes, and one that cannot be opened gives an empty string;
// SketchTable then learns the reason from OpenTable.
std::string Head(const std::string& Path) {
    std::ifstream In(Path, std::ios::binary);
    std::string Bytes(HeadBytes, '\0');
    In.read(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
    Bytes.resize(static_cast<std::size_t>(In.gcount()));
    return Bytes;
}

// The cells of the first records of Text.
std::vector<std::vector<std::string>> FirstRecords(const std::string& Text, Delimiter Split, int Count) {
    std::istringstream In(Text);
    RecordReader Records(In, "", nullptr);
    Records.SetDelimiter(Split);
    std::vector<std::vector<std::string>> Rows;
    std::string Cell;
    while (static_cast<int>(Rows.size()) < Count && Records.NextRecord()) {
        Rows.emplace_back();
        while (Records.NextCell(Cell)) Rows.back().push_back(Cell);
    }
    return Rows;
}

// First must not exceed the number of rows, or the unsigned difference would wrap. At least two
// rows are needed: 1, 2, 3 and 0, 1, 2 count, while 2, 3, 4 and 1, 3 do not.
bool CountsRows(const std::vector<std::vector<std::string>>& Rows, std::size_t First) {
    if (Rows.size() - First < 2) return false;
    Real Start = 0;
    for (std::size_t I = First; I < Rows.size(); ++I) {
        Real Value = 0;
        if (Rows[I].empty() || !ParseCell(Rows[I][0], Value)) return false;
        if (I == First) Start = Value;
        if ((Start != 0 && Start != 1) || Value != Start + static_cast<Real>(I - First)) return false;
    }
    return true;
}

}  // namespace

char DecimalGuess(const std::string& FirstBytes) {
    const Delimiter Split = GuessDelimiter(FirstBytes, true);
    // Where commas separate the cells they cannot be decimal separators as well.
    if (Split == Delimiter::Comma) return '.';
    int Commas = 0;
    int Points = 0;
    Real Ignored;
    for (const std::vector<std::string>& Row : FirstRecords(FirstBytes, Split, SketchRows)) {
        for (const std::string& Cell : Row) {
            if (Cell.find(',') != std::string::npos && ParseCell(Cell, Ignored, ',')) ++Commas;
            if (Cell.find('.') != std::string::npos && ParseCell(Cell, Ignored, '.')) ++Points;
        }
    }
    // A single number with a point is enough to keep ".": cells "1,5" and "2,25" give ",", but
    // adding "3.5" turns the answer back.
    return Commas > 0 && Points == 0 ? ',' : '.';
}

TableSketch SketchTable(const std::string& Path, TableReading Options, bool GuessDecimal) {
    TableSketch Sketch;
    const std::string Bytes = Head(Path);
    if (GuessDecimal) Options.Decimal = DecimalGuess(Bytes);
    Sketch.Reading = Options;
    try {
        const TableReader Reader = OpenTable(Path, Options);
        // Stores the delimiter actually used, so that the second splitting below works with a
        // settled one.
        Sketch.Reading.Split = Reader.Split();
        Sketch.Columns = Reader.Columns();
        Sketch.Names = Reader.Names();
    } catch (const std::exception& Error) {
        Sketch.Fault = Error.what();
        return Sketch;
    }
    // Comes after the opening so that the more telling faults win: a gzip file or UTF-16 text is
    // named as such rather than as binary data.
    if (Binary(Bytes)) {
        Sketch.Fault = "the file holds binary data, not text";
        return Sketch;
    }
    // One row more than wanted leaves room for a header line; without a header that row is data
    // too.
    const auto Rows = FirstRecords(Bytes, Sketch.Reading.Split, SketchRows + 1);
    const std::size_t First = Sketch.Names.empty() ? 0 : 1;
    Sketch.RowsSeen = static_cast<int>(Rows.size() - std::min(Rows.size(), First));
    if (Rows.empty()) {
        Sketch.Fault = "the file is empty";
        return Sketch;
    }
    if (Sketch.RowsSeen == 0) {
        Sketch.Fault = "the file holds only a header line, no rows of data";
        return Sketch;
    }
    Sketch.Numeric.assign(static_cast<std::size_t>(Sketch.Columns), false);
    std::vector<bool> Text(static_cast<std::size_t>(Sketch.Columns), false);
    for (std::size_t I = First; I < Rows.size(); ++I) {
        for (std::size_t C = 0; C < Rows[I].size() && C < Text.size(); ++C) {
            Real Ignored;
            if (Missing(Options, Rows[I][C])) continue;
            if (ParseCell(Rows[I][C], Ignored, Options.Decimal))
                Sketch.Numeric[C] = true;
            else
                Text[C] = true;
        }
    }
    // A column with both numbers and text is not numeric, nor is one whose cells seen were all
    // missing, as its flag was never set.
    for (std::size_t C = 0; C < Text.size(); ++C) Sketch.Numeric[C] = Sketch.Numeric[C] && !Text[C];
    Sketch.RunningIndex = (Sketch.Names.empty() || Sketch.Names[0].empty()) && CountsRows(Rows, First);
    return Sketch;
}

// With columns 1, 2 and 4 numeric and column 1 a running index, the result is {2, 4}. If fewer
// than two qualify, even one found is dropped for {1, 2}.
std::pair<int, int> DefaultColumns(const TableSketch& Sketch) {
    std::vector<int> Chosen;
    for (int C = 0; C < static_cast<int>(Sketch.Numeric.size()) && Chosen.size() < 2; ++C)
        if (Sketch.Numeric[C] && !(C == 0 && Sketch.RunningIndex)) Chosen.push_back(C + 1);
    if (Chosen.size() < 2) return {1, 2};
    return {Chosen[0], Chosen[1]};
}

}  // namespace parvelin
