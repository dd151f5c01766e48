#include "table/RecordReader.h"

#include <algorithm>
#include <cstring>

#include "core/Cancelled.h"
#include "table/CellText.h"
#include "table/TableErrors.h"

namespace parvelin {
namespace {

constexpr std::size_t PieceBytes = std::size_t(1) << 18;

// Blanks as today's tables separate cells: what isspace() calls a space, but
// the line feed, which ends the line.
bool IsBlank(int C) { return C == ' ' || C == '\t' || C == '\r' || C == '\v' || C == '\f'; }

char SeparatorOf(Delimiter Split) {
    switch (Split) {
    case Delimiter::Comma: return ',';
    case Delimiter::Semicolon: return ';';
    case Delimiter::Tab: return '\t';
    default: return ' ';
    }
}

}  // namespace

RecordReader::RecordReader(std::istream& Text, std::string Name, const std::atomic<bool>* StopFlag)
    : In(Text), TextName(std::move(Name)), Stop(StopFlag), Buffer(new char[PieceBytes]) {
    Refill();
    if (End >= 3 && std::memcmp(Buffer.get(), "\xEF\xBB\xBF", 3) == 0) Pos = 3;
    // Old Mac files end their lines in CR alone: read as line feeds, where
    // the first piece has a CR and no line feed. Elsewhere a CR stays a
    // blank, as in files of CR LF lines pasted side by side.
    OldMacLines = std::memchr(Buffer.get(), '\n', End) == nullptr && std::memchr(Buffer.get(), '\r', End) != nullptr;
    if (OldMacLines) std::replace(Buffer.get(), Buffer.get() + End, '\r', '\n');
}

std::string RecordReader::FirstBytes() const { return std::string(Buffer.get() + Pos, End - Pos); }

void RecordReader::SetDelimiter(Delimiter Split) { Separator = SeparatorOf(Split); }

void RecordReader::Fail(const std::string& What) const {
    throw TableFormatError(TextName + ":" + std::to_string(InRecord ? RecordLine : PhysicalLine) + ": " + What);
}

void RecordReader::CheckLineLength(std::size_t Bytes) const {
    if (Bytes > MaxLineBytes)
        Fail("a line longer than " + std::to_string(MaxLineBytes) +
             " bytes, more than any table needs; is this a table?");
}

// Reads the next piece. The line limit is checked here, once per piece, and
// where a line ends, so that no loop over bytes pays for it and no line
// beyond it is read, a comment's included.
bool RecordReader::Refill() {
    if (Stop && Stop->load(std::memory_order_relaxed)) throw Cancelled();
    CheckLineLength(Before + End - LineStart);
    Before += End;
    Pos = End = 0;
    if (!In) return false;
    In.read(Buffer.get(), static_cast<std::streamsize>(PieceBytes));
    End = static_cast<std::size_t>(In.gcount());
    if (OldMacLines) std::replace(Buffer.get(), Buffer.get() + End, '\r', '\n');
    return End > 0;
}

void RecordReader::EndLine() {
    CheckLineLength(Before + Pos - LineStart);
    ++Pos;
    ++PhysicalLine;
    LineStart = Before + Pos;
}

void RecordReader::Append(std::string& Cell, const char* From, std::size_t Count, int Column) {
    if (Cell.size() + Count > MaxCellBytes) {
        Cell.append(From, std::min(Count, MaxCellBytes - Cell.size()));
        Fail("column " + std::to_string(Column) + ": a cell longer than " + std::to_string(MaxCellBytes) +
             " bytes, more than any number needs: " + parvelin::QuotedCell(Cell));
    }
    Cell.append(From, Count);
}

bool RecordReader::NextRecord() {
    std::string Rest;
    while (InRecord && NextCell(Rest)) {
    }
    InRecord = false;
    const bool Blanks = Separator == ' ';
    for (int C = Peek(); C >= 0; C = Peek()) {
        if (C == '\n') {
            EndLine();
        } else if (IsBlank(C) && (Blanks || C != Separator)) {
            ++Pos;
        } else if (C == '#') {
            while ((C = Peek()) >= 0 && C != '\n') ++Pos;
        } else {
            InRecord = true;
            RecordEnded = false;
            RecordLine = PhysicalLine;
            CellsRead = 0;
            return true;
        }
    }
    return false;
}

bool RecordReader::NextCell(std::string& Cell) {
    Cell.clear();
    if (RecordEnded) return false;
    const bool Found = Separator == ' ' ? BlankCell(Cell) : DelimitedCell(Cell);
    if (Found) ++CellsRead;
    return Found;
}

bool RecordReader::BlankCell(std::string& Cell) {
    int C;
    while ((C = Peek()) >= 0 && IsBlank(C)) ++Pos;
    if (C < 0 || C == '\n') {
        RecordEnded = true;
        return false;
    }
    while (true) {
        const std::size_t From = Pos;
        while (Pos < End && !IsBlank(Buffer[Pos]) && Buffer[Pos] != '\n') ++Pos;
        Append(Cell, Buffer.get() + From, Pos - From, CellsRead + 1);
        if (Pos < End || !Refill()) return true;
    }
}

// RFC 4180 with the leniency of spreadsheets' own files: blanks around a
// cell are dropped, a quote inside an unquoted cell is kept as it is, and a
// line may end in CR LF (or in CR alone, made a line feed by Refill).
bool RecordReader::DelimitedCell(std::string& Cell) {
    const auto Blank = [&](int C) { return C == ' ' || (C == '\t' && Separator != '\t'); };
    int C;
    while ((C = Peek()) >= 0 && Blank(C)) ++Pos;
    if (C == '"') {
        ++Pos;
        QuotedCell(Cell);
        while ((C = Peek()) >= 0 && (Blank(C) || C == '\r')) ++Pos;
        if (C >= 0 && C != '\n' && C != Separator)
            Fail("column " + std::to_string(CellsRead + 1) + ": text after the closing quote of " +
                 parvelin::QuotedCell(Cell));
    } else {
        while (true) {
            const std::size_t From = Pos;
            while (Pos < End && Buffer[Pos] != Separator && Buffer[Pos] != '\n') ++Pos;
            Append(Cell, Buffer.get() + From, Pos - From, CellsRead + 1);
            if (Pos < End || !Refill()) break;
        }
        std::size_t Kept = Cell.size();
        while (Kept > 0 && (Blank(Cell[Kept - 1]) || Cell[Kept - 1] == '\r')) --Kept;
        Cell.resize(Kept);
        C = Peek();
    }
    if (C == Separator) {
        ++Pos;
    } else {
        if (C == '\n') EndLine();
        RecordEnded = true;
    }
    return true;
}

// After the opening quote: up to the closing one, a doubled quote standing
// for one; line breaks are the cell's own.
void RecordReader::QuotedCell(std::string& Cell) {
    while (true) {
        if (Pos == End && !Refill())
            Fail("column " + std::to_string(CellsRead + 1) + ": the quote that opens " + parvelin::QuotedCell(Cell) +
                 " is never closed");
        const char* Quote = static_cast<const char*>(std::memchr(Buffer.get() + Pos, '"', End - Pos));
        const std::size_t Until = Quote ? static_cast<std::size_t>(Quote - Buffer.get()) : End;
        for (std::size_t I = Pos; I < Until; ++I)
            if (Buffer[I] == '\n') ++PhysicalLine;
        Append(Cell, Buffer.get() + Pos, Until - Pos, CellsRead + 1);
        Pos = Until;
        if (!Quote) continue;
        ++Pos;
        if (Peek() != '"') return;
        Cell += '"';
        ++Pos;
    }
}

}  // namespace parvelin
