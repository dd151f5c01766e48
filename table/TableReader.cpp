/*
 * Turns a stream of text into a table of numbers in two steps. Constructing a TableReader refuses
 * compressed or UTF-16 input by its first bytes, settles the delimiter and reads the first record,
 * which becomes either the header names or a stored first row of data. Read then resolves the
 * requested columns, plays back a stored first row if there is one, and streams the remaining
 * records through a RowChecker into a RowStore, with one row buffer reused throughout. The records
 * move forward only, so a second Read would find them used up.
 */
#include "table/TableReader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <new>
#include <sstream>

#include "core/Counted.h"
#include "table/CellNumber.h"
#include "table/CellText.h"
#include "table/ColumnChoice.h"
#include "table/DelimiterGuess.h"
#include "table/RowStore.h"
#include "table/TableErrors.h"
#include "table/TextKind.h"

namespace parvelin {
namespace {

// The whole cell must equal a mark, case included: with the default marks "NA" and the empty cell
// are missing, while "na" is not.
bool Missing(const TableReading& Options, const std::string& Cell) {
    return std::find(Options.MissingMarks.begin(), Options.MissingMarks.end(), Cell) != Options.MissingMarks.end();
}

// Of a cell that is no number although written as one.
const char* const OutOfRange = " is out of the range of 80-bit numbers";

// A cell that would be a number with a decimal comma.
bool DecimalCommaNumber(const std::string& Cell) {
    // The value is parsed only to learn whether it parses. Requiring a comma keeps a plain word
    // from being blamed on the decimal separator: "1,5" qualifies, "abc" does not.
    Real Ignored;
    return Cell.find(',') != std::string::npos && ParseCell(Cell, Ignored, ',');
}

// The cells of one row after another, checked and placed: each chosen cell
// goes to its places in the row (a column may serve two groups); the first
// fault of a row is reported only once the row is complete, so that a row of
// the wrong length is reported as such, as the plain tables always were.
class RowChecker {
public:
    // Options and Names are held by reference and must outlive the checker. Places has one entry
    // per column of the table, and CheckAll makes cells of unchosen columns be parsed as well.
    RowChecker(const TableReading& Options, std::vector<std::vector<int>> Places, bool CheckAll,
               const std::vector<std::string>& Names)
        : Options(Options), Places(std::move(Places)), CheckAll(CheckAll), Names(Names) {}

    // Must run before the first cell of a row. A fault left from an earlier row would make Cell
    // return at once and be reported again.
    void Start() {
        Fault.clear();
        Remedy = TableRemedy::None;
        RowMissing = false;
    }

    void Cell(int Column, const std::string& Text, std::vector<Real>& Row) {
        // Cells beyond the table's width have no entry in Places and are passed over here; Finish
        // in Read reports the wrong length. After a first fault the rest of the row is skipped, so
        // that fault is the one kept.
        if (Column > static_cast<int>(Places.size()) || !Fault.empty()) return;
        const std::vector<int>& To = Places[Column - 1];
        if (To.empty() && !CheckAll) return;
        // A missing mark is looked for first: the user's may look like numbers ("-999").
        Real Value = 0;
        if (Missing(Options, Text)) {
            // With CheckAll a missing value in an unchosen column is accepted and does not leave
            // its row out.
            if (To.empty()) return;
            if (Options.Missing == MissingRule::Omit) {
                // The following cells are still checked, so a row that would be omitted can still
                // stop the reading with a fault further along.
                RowMissing = true;
                return;
            }
            if (Options.Missing == MissingRule::Keep) {
                for (const int Place : To) Row[Place] = std::numeric_limits<Real>::quiet_NaN();
                return;
            }
            Fault = Where(Column) + "missing value " + QuotedCell(Text);
            Remedy = TableRemedy::OmitMissing;
        } else if (ParseCell(Text, Value, Options.Decimal)) {
            for (const int Place : To) Row[Place] = Value;
        } else if (HasNumberSyntax(Text, Options.Decimal)) {
            Fault = Where(Column) + QuotedCell(Text) + OutOfRange;
        } else {
            Fault = Where(Column) + QuotedCell(Text) + " is not a finite number";
            // The decimal comma is proposed only while points are being read, and only if the cell
            // would parse with it: "1,5" earns the hint, "abc" does not.
            if (Options.Decimal == '.' && DecimalCommaNumber(Text)) Remedy = TableRemedy::DecimalComma;
        }
    }

    const std::string& RowFault() const { return Fault; }
    TableRemedy RowRemedy() const { return Remedy; }
    bool RowOmitted() const { return RowMissing; }

private:
    // Gives for example "column 2 "y": ", or "column 2: " without a header. Names, when not empty,
    // has an entry for each column that Cell lets through.
    std::string Where(int Column) const {
        std::string Text = "column " + std::to_string(Column);
        if (!Names.empty()) Text += " " + QuotedCell(Names[Column - 1]);
        return Text + ": ";
    }

    const TableReading& Options;
    std::vector<std::vector<int>> Places;
    bool CheckAll;
    const std::vector<std::string>& Names;
    std::string Fault;
    TableRemedy Remedy = TableRemedy::None;
    bool RowMissing = false;
};

}  // namespace

TableReader::TableReader(std::unique_ptr<std::istream> Text, std::string Name, TableReading Reading,
                         const std::atomic<bool>* Stop)
    : In(std::move(Text)), TextName(VisibleName(Name)), Options(std::move(Reading)), Records(*In, TextName, Stop) {
    // Checked before the delimiter is guessed, since compressed bytes or UTF-16 would otherwise
    // surface as a puzzling fault in some cell.
    const std::string Kind = UnreadableKind(Records.FirstBytes());
    if (!Kind.empty()) throw TableFormatError(TextName + ": " + Kind);
    // The second argument tells the guess whether a comma may separate cells; it may not where the
    // comma is the decimal separator.
    Found = Options.Split != Delimiter::Detect ? Options.Split
                                                : GuessDelimiter(Records.FirstBytes(), Options.Decimal != ',');
    Records.SetDelimiter(Found);
    // A text without records leaves Width at 0, with neither header names nor a first row.
    if (!Records.NextRecord()) return;
    FirstLine = Records.Line();
    std::string Cell;
    while (Records.NextCell(Cell)) {
        // Tested before the cell is stored, so exactly MaxTableColumns cells are accepted and the
        // next one stops the reading.
        if (FirstRow.size() == MaxTableColumns)
            throw TableFormatError(TextName + ":" + std::to_string(FirstLine) + ": more than " +
                                   std::to_string(MaxTableColumns) + " columns, more than any table needs");
        FirstRow.push_back(Cell);
    }
    Width = static_cast<int>(FirstRow.size());
    bool Header = Options.Header == HeaderRule::Yes;
    if (Options.Header == HeaderRule::Auto) {
        // A cell written as a number is never a name, even beyond the range.
        Real Ignored;
        for (std::size_t K = 0; K < FirstRow.size(); ++K) {
            const std::string& C = FirstRow[K];
            if (Missing(Options, C) || ParseCell(C, Ignored, Options.Decimal)) continue;
            if (HasNumberSyntax(C, Options.Decimal))
                throw TableFormatError(TextName + ":" + std::to_string(FirstLine) + ": column " +
                                       std::to_string(K + 1) + ": " + QuotedCell(C) + OutOfRange);
            // Keeps the first name only: "x y" stores "x". The loop goes on after a name is found,
            // so a number out of range later in the line is still refused.
            if (!Header && Found == Delimiter::Blanks) NameFound = C;
            Header = true;
        }
    }
    // Width was taken before this move, which leaves FirstRow unspecified; NumericColumns clears
    // it before using it again.
    if (Header)
        HeaderNames = std::move(FirstRow);
    else
        HasFirstRow = true;
    FirstRowLine = FirstLine;
}

SampleTable TableReader::Read(const ColumnRequest& Request) {
    SampleTable Table;
    Table.FileColumns = Width;
    if (!NameFound.empty()) Table.GuessedHeader = {FirstLine, NameFound};
    std::vector<std::vector<int>> Chosen;
    if (!Request.Groups.empty()) Chosen = ChooseColumns(Request.Groups, HeaderNames, Width, TextName);
    if (Request.Numeric) {
        // The numeric group goes in front of the named ones. Finding it may read the first row of
        // data, which then waits in FirstRow for the playback below.
        Chosen.insert(Chosen.begin(), NumericColumns(Chosen));
    } else if (Request.Groups.empty()) {
        Chosen.emplace_back();
        // Asking for more leading columns than the table has is no error here; the caller sees the
        // smaller number in Table.Columns.
        for (int K = 1; K <= std::min(Request.Leading, Width); ++K) Chosen.back().push_back(K);
    }
    std::vector<std::vector<int>> Places(Width);
    for (const std::vector<int>& Group : Chosen) {
        Table.GroupWidths.push_back(static_cast<int>(Group.size()));
        for (const int Column : Group) {
            // Numbers the output columns in the order of the groups. For groups {3} and {1, 3} of
            // a three-column table, Places becomes {1}, {} and {0, 2}: column 3 fills two places.
            Places[Column - 1].push_back(Table.Columns++);
            Table.Sources.push_back(Column);
            if (!HeaderNames.empty()) Table.Names.push_back(HeaderNames[Column - 1]);
        }
    }
    RowChecker Checker(Options, std::move(Places), Request.Groups.empty() && !Request.Numeric, HeaderNames);
    RowStore Store(Table.Columns);
    std::vector<Real> Row(Table.Columns);
    // Ends a row. The order of the tests matters: a wrong length outranks a bad cell, a bad cell
    // outranks an omission, and an omitted row never reaches the store.
    const auto Finish = [&](long Line, std::size_t Cells) {
        const auto Where = [&] { return TextName + ":" + std::to_string(Line) + ": "; };
        if (Cells != static_cast<std::size_t>(Width))
            throw TableFormatError(Where() + "found " + Counted(static_cast<long long>(Cells), "column") + ", but line " +
                                   std::to_string(FirstLine) + " has " + std::to_string(Width));
        if (!Checker.RowFault().empty()) throw TableFormatError(Where() + Checker.RowFault(), Checker.RowRemedy());
        if (Checker.RowOmitted()) {
            ++Table.RowsOmitted;
            return;
        }
        // Table.Rows is an int; stopping here keeps the conversion after the loop within its
        // range.
        if (Store.Rows() == static_cast<std::size_t>(std::numeric_limits<int>::max()))
            throw TableFormatError(Where() + "more than " + std::to_string(Store.Rows()) +
                                   " rows; no sample can count more observations");
        Store.Add(Row.data());
    };
    try {
        if (HasFirstRow) {
            Checker.Start();
            for (int K = 0; K < Width; ++K) Checker.Cell(K + 1, FirstRow[K], Row);
            Finish(FirstRowLine, FirstRow.size());
            FirstRow.clear();
        }
        std::string Cell;
        while (Records.NextRecord()) {
            Checker.Start();
            // Counts cells past the table's width too, so that Finish can name the number found.
            std::size_t Cells = 0;
            while (Records.NextCell(Cell)) Checker.Cell(static_cast<int>(++Cells), Cell, Row);
            Finish(Records.Line(), Cells);
        }
        // NextRecord returns false at the end of the text and after a read error alike; this tells
        // the two apart.
        if (Records.Failed()) throw TableReadError("cannot read " + TextName + ": " + std::strerror(errno));
        Table.Rows = static_cast<int>(Store.Rows());
        Table.Cells = Store.Take();
    } catch (const std::bad_alloc&) {
        throw TableReadError("cannot read " + TextName + ": the table does not fit in memory");
    }
    // Omitted rows do not count, so a long table can end here too; the message then adds how many
    // were left out.
    if (Table.Rows < 2) {
        std::string Message = TextName + ": " + Counted(Table.Rows, "row") + " of numbers";
        if (Table.RowsOmitted > 0) Message += " (" + std::to_string(Table.RowsOmitted) + " left out for a missing value)";
        throw TableFormatError(Message + "; at least 2 observations are needed");
    }
    return Table;
}

// If a header took the first record, the row read here is stored and marked with HasFirstRow;
// otherwise Read would lose it, as a record cannot be read again.
std::vector<int> TableReader::NumericColumns(const std::vector<std::vector<int>>& Groups) {
    if (!HasFirstRow && Records.NextRecord()) {
        FirstRowLine = Records.Line();
        FirstRow.clear();
        std::string Cell;
        while (Records.NextCell(Cell)) FirstRow.push_back(Cell);
        HasFirstRow = true;
    }
    std::vector<int> Columns;
    Real Ignored;
    for (std::size_t K = 0; K < FirstRow.size() && K < static_cast<std::size_t>(Width); ++K) {
        const int Column = static_cast<int>(K) + 1;
        bool Named = false;
        for (const std::vector<int>& Group : Groups)
            Named = Named || std::find(Group.begin(), Group.end(), Column) != Group.end();
        // A missing first cell counts as numeric, since the column's numbers may start further
        // down.
        if (!Named && (Missing(Options, FirstRow[K]) || ParseCell(FirstRow[K], Ignored, Options.Decimal)))
            Columns.push_back(Column);
    }
    return Columns;
}

TableReader OpenTable(const std::string& Path, const TableReading& Options, const std::atomic<bool>* Stop) {
    std::error_code Ignored;
    // Opening a directory as a file can succeed and fail only at the first read, so it is told
    // apart beforehand. An error of this test itself is ignored and left to the opening below.
    if (std::filesystem::is_directory(Path, Ignored))
        throw TableReadError("cannot read " + VisibleName(Path) + ": it is a directory");
    auto File = std::make_unique<std::ifstream>(Path, std::ios::binary);
    if (!*File) throw TableReadError("cannot read " + VisibleName(Path) + ": " + std::strerror(errno));
    return TableReader(std::move(File), Path, Options, Stop);
}

// The reader owns a stream with its own copy of Text, so the caller's string may go away.
TableReader TableOfText(const std::string& Text, const std::string& Name, const TableReading& Options) {
    return TableReader(std::make_unique<std::istringstream>(Text), Name, Options);
}

}  // namespace parvelin
