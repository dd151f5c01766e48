// The table reader on small texts: each case gives the exact numbers and
// names it must read, or the exact message it must refuse the text with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "table/CellText.h"
#include "table/TableErrors.h"
#include "table/TableReader.h"

namespace parvelin {
namespace {

// Runs short in-memory texts through TableOfText and Read and compares the outcome with literals:
// the cells, names and count of omitted rows of a table that is read, or the whole message of the
// TableFormatError that refuses it. Options are put together by Reading, and the columns to read
// by Groups, as for two named options, or by Leading, as a plain count. The larger tests are lists
// of cases walked by one loop, with a new reader for each case, so no reader's state passes from
// one text to the next. The last tests cover the size limits and how bytes are shown in messages.
TableReading Reading(Delimiter Split = Delimiter::Detect, HeaderRule Header = HeaderRule::Auto,
                     MissingRule Missing = MissingRule::Error, char Decimal = '.') {
    // Fields not set below keep the defaults of TableReading; the list MissingMarks is one, and
    // the test of user marks adds to it afterwards.
    TableReading R;
    R.Split = Split;
    R.Header = Header;
    R.Missing = Missing;
    R.Decimal = Decimal;
    return R;
}

// The flags "--x" and "--y" come back at the start of messages about the request, as in "--y:
// column 3, but t has 2 columns". Each string is a list, so "1-2, c" asks for three columns, and
// the cells of a row come out with the X columns first.
ColumnRequest Groups(const std::string& X, const std::string& Y) { return {{{"--x", X}, {"--y", Y}}, 0}; }
// With no groups, the first Columns columns are taken in file order. Later columns must still be
// there on each line but may hold a missing value: Leading(2) reads "1 2 NA" as 1, 2.
ColumnRequest Leading(int Columns) { return {{}, Columns}; }

// One text that must be read. The cases fill these fields by position, so a change in their order
// must be made in the whole list as well.
struct ReadCase {
    const char* What;
    std::string Text;
    TableReading Options;
    ColumnRequest Request;
    // Columns stand in the order of the request, not of the file: "c" then "1" on the rows 1 2 3
    // and 4 5 6 gives 3, 1, 6, 4.
    std::vector<Real> Cells;  // row-major, the chosen columns
    // Names of the chosen columns in the same order, without their outer quotes and with doubled
    // quotes made single; empty when the table has no header line.
    std::vector<std::string> Names;
    // Counts rows, not cells, and only for gaps in chosen columns: the row 1, empty, 2 is omitted
    // when columns 2 and 3 are asked for, but kept for columns 1 and 3.
    long Omitted;
};

// Cells are compared with ==, without a tolerance. That works because the fractions used, such as
// 1.5, 2.5 and 0.25, are exact in binary.
TEST(TableReader, ReadsEachKindOfTable) {
    // With HeaderRule::Auto a first line of names is a header, while one of numbers and missing
    // marks is data: "NA,1" is a row, left out under MissingRule::Omit. In the case of missing
    // values, eight rows are given, six have a gap in x or y, and only 2, 3 and 9, 10 remain.
    const ReadCase Cases[] = {
        {"comma, header", "x,y\n1,2\n3,4\n", Reading(), Groups("x", "y"), {1, 2, 3, 4}, {"x", "y"}, 0},
        {"semicolon, decimal comma", "a;b\n1,5;2\n-0,25;3\n", Reading(Delimiter::Detect, HeaderRule::Auto,
                                                                      MissingRule::Error, ','),
         Groups("a", "b"), {1.5L, 2, -0.25L, 3}, {"a", "b"}, 0},
        {"tab, chosen out of order", "a\tb\tc\n1\t2\t3\n4\t5\t6\n", Reading(), Groups("c", "1"), {3, 1, 6, 4},
         {"c", "a"}, 0},
        {"R's write.csv: quoted names, an empty first name",
         "\"\",\"height (cm)\",\"w\"\n\"1\",1.5,2\n\"2\",3,4\n", Reading(), Groups("height (cm)", "w"),
         {1.5L, 2, 3, 4}, {"height (cm)", "w"}, 0},
        {"delimiter and doubled quotes inside quotes", "\"a,b\",\"say \"\"hi\"\"\"\n1,2\n3,4\n", Reading(),
         Groups("\"a,b\"", "\"say \"\"hi\"\"\""), {1, 2, 3, 4}, {"a,b", "say \"hi\""}, 0},
        {"a line break inside quotes", "\"x\ncm\",y\n1,2\n3,4\n", Reading(), Groups("1", "y"), {1, 2, 3, 4},
         {"x\ncm", "y"}, 0},
        {"byte-order mark, CR LF, blank lines", "\xEF\xBB\xBFx,y\r\n\r\n1,2\r\n  \r\n3,4\r\n", Reading(),
         Groups("x", "y"), {1, 2, 3, 4}, {"x", "y"}, 0},
        {"blanks around cells", " x , y \n 1 , 2\n3 ,4 \n", Reading(), Groups("x", "y"), {1, 2, 3, 4}, {"x", "y"}, 0},
        {"no header asked for", "1,2\n3,4\n", Reading(Delimiter::Detect, HeaderRule::No), Leading(2), {1, 2, 3, 4},
         {}, 0},
        {"a header of numbers: names win over numbers", "1,2\n3,4\n5,6\n",
         Reading(Delimiter::Detect, HeaderRule::Yes), Groups("2", "1"), {4, 3, 6, 5}, {"2", "1"}, 0},
        {"ranges and names", "a,b,c,d\n1,2,3,4\n5,6,7,8\n", Reading(), Groups("1-2, c", "d"),
         {1, 2, 3, 4, 5, 6, 7, 8}, {"a", "b", "c", "d"}, 0},
        {"one column in two groups", "a,b\n1,2\n3,4\n", Reading(), Groups("a", "a"), {1, 1, 3, 3}, {"a", "a"}, 0},
        {"blanks: today's format", "# x y\n\n  1.000000E+0000  2.0\r\n\t-3 0x1p-2 \r\n   # end\n", Reading(),
         Leading(2), {1, 2, -3, 0.25L}, {}, 0},
        {"blanks with a header and a byte-order mark", "\xEF\xBB\xBFx y\n1 2\n3 4\n", Reading(), Leading(2),
         {1, 2, 3, 4}, {"x", "y"}, 0},
        {"tabs with an empty cell", "1\t\t2\n3\t4\t5\n6\t7\t8\n",
         Reading(Delimiter::Detect, HeaderRule::Auto, MissingRule::Omit), Groups("2", "3"), {4, 5, 7, 8}, {}, 1},
        {"a missing value in a column not chosen", "1\t\t2\n3\t4\t5\n",
         Reading(Delimiter::Detect, HeaderRule::Auto, MissingRule::Omit), Groups("1", "3"), {1, 2, 3, 5}, {}, 0},
        {"missing values left out", "x,y\n1,NA\n2,3\n,4\n5,N/A\n6,.\n7,nan\n8,NaN\n9,10\n",
         Reading(Delimiter::Detect, HeaderRule::Auto, MissingRule::Omit), Groups("x", "y"), {2, 3, 9, 10},
         {"x", "y"}, 6},
        {"columns not chosen are not read", "x,y,z\n1,2,NA\n3,4,foo\n", Reading(), Groups("x", "y"),
         {1, 2, 3, 4}, {"x", "y"}, 0},
        {"a missing value in a column today's format checks but does not use", "1 2 NA\n3 4 5\n", Reading(),
         Leading(2), {1, 2, 3, 4}, {}, 0},
        {"a first line with a missing value is data", "NA,1\n2,3\n4,5\n",
         Reading(Delimiter::Detect, HeaderRule::Auto, MissingRule::Omit), Leading(2), {2, 3, 4, 5}, {}, 1},
        {"old Mac line ends", "x,y\r1,2\r3,4\r", Reading(), Groups("x", "y"), {1, 2, 3, 4}, {"x", "y"}, 0},
        {"old Mac line ends, blanks", "1 2\r\r3 4", Reading(), Leading(2), {1, 2, 3, 4}, {}, 0},
        {"old Mac line ends, a line break inside quotes", "\"x\rcm\",y\r1,2\r3,\"4\"\r", Reading(),
         Groups("1", "y"), {1, 2, 3, 4}, {"x\ncm", "y"}, 0},
        {"CR LF lines pasted side by side: a CR amid LF lines is a blank", "1 2\r 3 4\r\n5 6\r 7 8\r\n", Reading(),
         Leading(4), {1, 2, 3, 4, 5, 6, 7, 8}, {}, 0},
        {"a comment before a comma header", "# made by hand, twice\nx,y\n# a note; here\n1,2\n3,4\n", Reading(),
         Groups("x", "y"), {1, 2, 3, 4}, {"x", "y"}, 0},
        {"a comment before a tab header", "  # a, b\r\nx\ty\r\n1\t2\r\n3\t4\r\n", Reading(), Groups("x", "y"),
         {1, 2, 3, 4}, {"x", "y"}, 0},
        {"explicit delimiter", "1;2,5\n3;4\n", Reading(Delimiter::Semicolon, HeaderRule::Auto, MissingRule::Error,
                                                       ','),
         Leading(2), {1, 2.5L, 3, 4}, {}, 0},
    };
    for (const ReadCase& Case : Cases) {
        // A text that is wrongly refused is reported under its own What, and the loop goes on to
        // the remaining cases.
        try {
            TableReader Reader = TableOfText(Case.Text, "t", Case.Options);
            const SampleTable Table = Reader.Read(Case.Request);
            EXPECT_EQ(Table.Cells, Case.Cells) << Case.What;
            EXPECT_EQ(Table.Names, Case.Names) << Case.What;
            EXPECT_EQ(Table.RowsOmitted, Case.Omitted) << Case.What;
            // Ties the shape to the cells: two rows of two columns must come with four cells. The
            // cast makes the product a size_t, the type of size().
            EXPECT_EQ(static_cast<std::size_t>(Table.Rows) * Table.Columns, Case.Cells.size()) << Case.What;
        } catch (const std::exception& E) {
            ADD_FAILURE() << Case.What << ": " << E.what();
        }
    }
}

// -999 is a valid number, so only the added mark makes it a missing value. Its whole row goes,
// including the good 1 in column x.
TEST(TableReader, ATableOfUserMarksForMissingValues) {
    TableReading Options = Reading(Delimiter::Detect, HeaderRule::Auto, MissingRule::Omit);
    Options.MissingMarks.push_back("-999");
    TableReader Reader = TableOfText("x,y\n1,-999\n2,3\n4,5\n", "t", Options);
    const SampleTable Table = Reader.Read(Groups("x", "y"));
    // The parentheses are needed because the preprocessor would otherwise split the braced list
    // into several macro arguments at its commas.
    EXPECT_EQ(Table.Cells, (std::vector<Real>{2, 3, 4, 5}));
    EXPECT_EQ(Table.RowsOmitted, 1);
}

// A semicolon wins over commas inside the cells, as in "1,5;2". Delimiters within quotes or in a
// comment line have no say: the quoted "a;b" leaves the comma, and the comment with both marks
// leaves blanks.
TEST(TableReader, TellsTheDelimiterAndTheHeader) {
    const std::pair<std::string, Delimiter> Cases[] = {
        {"1 2\n3 4\n", Delimiter::Blanks},
        {"1\t2\n3\t4\n", Delimiter::Tab},
        {"1,5;2\n3,5;4\n", Delimiter::Semicolon},
        {"\"a;b\",c\n1,2\n", Delimiter::Comma},
        {"# comment, with; marks\n1 2\n", Delimiter::Blanks},
    };
    for (const auto& [Text, Split] : Cases) EXPECT_EQ(TableOfText(Text, "t").Split(), Split) << Text;
    // Columns and names are known before any call of Read, which would refuse this text for having
    // a single row of data.
    const TableReader Reader = TableOfText("id,height (cm)\n1,2\n", "t");
    EXPECT_EQ(Reader.Columns(), 2);
    EXPECT_EQ(Reader.Names(), (std::vector<std::string>{"id", "height (cm)"}));
}

// A header guessed in a blank-separated table is told to the front ends,
// which say so; a CSV's or a declared header is not.
TEST(TableReader, TellsAHeaderGuessedInABlankTable) {
    const struct {
        std::string Text;
        HeaderRule Header;
        long Line;
        std::string Name;
    } Cases[] = {
        {"# sizes\n1 NA size\n1 2 3\n4 5 6\n", HeaderRule::Auto, 2, "size"},
        {"1 NA size\n1 2 3\n4 5 6\n", HeaderRule::Yes, 0, ""},
        {"x,y,z\n1,2,3\n4,5,6\n", HeaderRule::Auto, 0, ""},
        {"1 2 3\n1 2 3\n4 5 6\n", HeaderRule::Auto, 0, ""},
    };
    for (const auto& Case : Cases) {
        // Only column 1 is asked for, yet the guess names a cell of column 3: the whole first line
        // decides, not just the chosen columns.
        const SampleTable Table =
            TableOfText(Case.Text, "t", Reading(Delimiter::Detect, Case.Header, MissingRule::Error)).Read(Leading(1));
        EXPECT_EQ(Table.GuessedHeader.Line, Case.Line) << Case.Text;
        EXPECT_EQ(Table.GuessedHeader.Name, Case.Name) << Case.Text;
    }
}

// One text or request that must be refused, filled by position like ReadCase.
struct BadCase {
    std::string Text;
    TableReading Options;
    ColumnRequest Request;
    // The full text of what(), followed by a tag in brackets if the error carries a remedy. Faults
    // in the text start with "t:" and mostly a line number, faults in the request with the flag of
    // the group.
    std::string Message;
};

TEST(TableReader, RefusesBadTablesNamingTheFault) {
    // Leaves out the row with NA, so that the one row left falls below the two that are needed and
    // the message also gives the number left out.
    const TableReading Omit = Reading(Delimiter::Detect, HeaderRule::Auto, MissingRule::Omit);
    // Texts that go on after a zero byte are built with an explicit length, since a plain literal
    // ends at its first zero; the gzip case, given without one, is just three bytes long. Literals
    // are split where the next character would be taken into the escape, as in "\0" "5 4".
    const BadCase Cases[] = {
        {"1 2\n3 4 5\n", Reading(), Leading(2), "t:2: found 3 columns, but line 1 has 2"},
        {"# head\n1 2\n\n3\n", Reading(), Leading(2), "t:4: found 1 column, but line 2 has 2"},
        {"x,y\n1,2\n3\n", Reading(), Groups("x", "y"), "t:3: found 1 column, but line 1 has 2"},
        {"1 2\n3 x 5\n", Reading(), Leading(2), "t:2: found 3 columns, but line 1 has 2"},
        {"1 2\n3 x\n", Reading(), Leading(1), "t:2: column 2: \"x\" is not a finite number"},
        // Written as a number, a cell is never a name: out of range, it is refused.
        {"1 2\n3 1e99999\n", Reading(), Leading(2), "t:2: column 2: \"1e99999\" is out of the range of 80-bit numbers"},
        {"0x1p16384 1\n1 2\n3 4\n", Reading(), Leading(2),
         "t:1: column 1: \"0x1p16384\" is out of the range of 80-bit numbers"},
        {"# made by hand\n1 -1e5000\n1 2\n3 4\n", Reading(), Leading(2),
         "t:2: column 2: \"-1e5000\" is out of the range of 80-bit numbers"},
        {"1e5000,x\n1,2\n3,4\n", Reading(), Groups("1", "2"),
         "t:1: column 1: \"1e5000\" is out of the range of 80-bit numbers"},
        {"1e5000;1\n1;2\n3;4\n", Reading(Delimiter::Detect, HeaderRule::No, MissingRule::Error), Leading(2),
         "t:1: column 1: \"1e5000\" is out of the range of 80-bit numbers"},
        {"x,y\n1,2\n3,abc\n", Reading(), Groups("x", "y"), "t:3: column 2 \"y\": \"abc\" is not a finite number"},
        {"x;y\n1;2\n3;4,5\n", Reading(), Groups("x", "y"),
         "t:3: column 2 \"y\": \"4,5\" is not a finite number [decimal comma]"},
        {"x,y\n1,2\nNA,3\n", Reading(), Groups("x", "y"),
         "t:3: column 1 \"x\": missing value \"NA\" [omit missing]"},
        {"1 2\n. 4\n", Reading(), Leading(2),
         "t:2: column 1: missing value \".\" [omit missing]"},
        {"x,y\n1,NA\n2,3\n", Omit, Groups("x", "y"),
         "t: 1 row of numbers (1 left out for a missing value); at least 2 observations are needed"},
        {"1 2\n", Reading(), Leading(2), "t: 1 row of numbers; at least 2 observations are needed"},
        {"", Reading(), Leading(2), "t: 0 rows of numbers; at least 2 observations are needed"},
        {"x,y\n1,\"2\n3,4\n", Reading(), Groups("x", "y"),
         "t:2: column 2: the quote that opens \"2\\n3,4\\n\" is never closed"},
        {"x,y\n\"1\"2,3\n", Reading(), Groups("x", "y"), "t:2: column 1: text after the closing quote of \"1\""},
        {"x,y\n1,2\n3,4\n", Reading(), Groups("z", "y"),
         "--x: no column of t is named \"z\" (its columns: \"x\", \"y\")"},
        {"x,y\n1,2\n3,4\n", Reading(), Groups("x", "3"), "--y: column 3, but t has 2 columns"},
        // Every number is a column, however large.
        {"x,y\n1,2\n3,4\n", Reading(), Groups("x", "4294967297"), "--y: column 4294967297, but t has 2 columns"},
        {"x,y\n1,2\n3,4\n", Reading(), Groups("1-099999999999", "x"), "--x: column 99999999999, but t has 2 columns"},
        {"1\n2\n", Reading(), Groups("1", "2"), "--y: column 2, but t has 1 column"},
        {"x,y\n1,2\n3,4\n", Reading(), Groups("2-1", "x"),
         "--x: \"2-1\" is not a column from 1 or a range from a lower to a higher column"},
        {"x,y\n1,2\n3,4\n", Reading(), Groups("x,,y", "x"), "--x: an empty item in the list of columns"},
        {"x,y\n1,2\n3,4\n", Reading(), Groups("\"x", "y"), "--x: the quote in \"\\\"x\" is never closed"},
        {"1 2\n3 4\n", Reading(), Groups("a", "2"),
         "--x: no column of t is named \"a\"; it has no header line, so give its columns by number (1 to 2)"},
        {"a,a\n1,2\n3,4\n", Reading(), Groups("a", "2"), "--x: \"a\" names columns 1 and 2 of t; choose by number"},
        // Lines counted alike whatever ends them.
        {"1 2\r3 4 5\r", Reading(), Leading(2), "t:2: found 3 columns, but line 1 has 2"},
        {"x,y\r1,2\r\r3\r", Reading(), Groups("x", "y"), "t:4: found 1 column, but line 1 has 2"},
        // Tables in another form say what to do with them.
        {"\x1F\x8B\x08\0\0\0", Reading(), Leading(2), "t: the file is compressed (gzip); decompress it first"},
        {"BZh91AY&SY", Reading(), Leading(2), "t: the file is compressed (bzip2); decompress it first"},
        {std::string("\xFD" "7zXZ\0\0", 7), Reading(), Leading(2), "t: the file is compressed (xz); decompress it first"},
        {"\x28\xB5\x2F\xFD\x24", Reading(), Leading(2), "t: the file is compressed (zstd); decompress it first"},
        {"PK\x03\x04\x14", Reading(), Leading(2), "t: the file is compressed (zip); decompress it first"},
        {std::string("\xFF\xFEx\0,\0y\0", 8), Reading(), Leading(2), "t: the text is in UTF-16; save it as UTF-8"},
        {std::string("\xFE\xFF\0x\0,\0y", 8), Reading(), Leading(2), "t: the text is in UTF-16; save it as UTF-8"},
        {std::string("1\0 \0" "2\0\n\0" "3\0 \0" "4\0\n\0", 16), Reading(), Leading(2),
         "t: the text is in UTF-16; save it as UTF-8"},
        // Bytes a terminal would not show, and a cell too long to repeat.
        {std::string("1 2\n3\0" "5 4\n", 9), Reading(), Leading(2),
         "t:2: column 1: \"3\\05\" is not a finite number"},
        {"1 2\n\x1b[31m 4\n", Reading(), Leading(2), "t:2: column 1: \"\\x1b[31m\" is not a finite number"},
        {"1 2\n" + std::string(100, '7') + "x 4\n", Reading(), Leading(2),
         "t:2: column 1: \"" + std::string(40, '7') + "\xE2\x80\xA6\" is not a finite number"},
    };
    for (const BadCase& Case : Cases) {
        try {
            TableReader Reader = TableOfText(Case.Text, "t", Case.Options);
            // The table itself is not needed. Making the reader and reading both stand inside the
            // try, so a case holds whichever of the two throws.
            Reader.Read(Case.Request);
            ADD_FAILURE() << "accepted: " << Case.Message;
        } catch (const TableFormatError& E) {
            // The remedy is the front end's to word.
            const char* Remedy = E.Remedy() == TableRemedy::OmitMissing    ? " [omit missing]"
                                 : E.Remedy() == TableRemedy::DecimalComma ? " [decimal comma]"
                                                                           : "";
            // Since Remedy is empty unless the error offers one of the two remedies, a case
            // without a tag also fails if either is offered by mistake. "4,5" read with a decimal
            // point must offer the decimal comma, and "NA" the omission of missing values.
            EXPECT_EQ(std::string(E.what()) + Remedy, Case.Message);
        }
    }
}

// The limits hold however the text is cut into pieces: a cell or a line
// beyond them is refused, and nothing below them is.
TEST(TableReader, RefusesCellsAndLinesBeyondTheLimits) {
    // One byte more than a cell may have, all of them zero bytes, which also shows that a message
    // does not repeat the whole cell.
    const std::string LongCell = "1 2\n" + std::string(MaxCellBytes + 1, '\0') + " 4\n";
    try {
        TableOfText(LongCell, "t").Read(Leading(2));
        ADD_FAILURE() << "a cell beyond the limit was read";
    } catch (const TableFormatError& E) {
        std::string Shown;
        // The cut counts bytes of the cell, not characters shown: 40 zero bytes become 80
        // characters, and then the ellipsis.
        for (int I = 0; I < 40; ++I) Shown += "\\0";
        // The limits are written out as digits in the messages of this test, so a change to
        // MaxCellBytes or MaxLineBytes needs these strings changed too.
        EXPECT_EQ(std::string(E.what()),
                  "t:2: column 1: a cell longer than 65536 bytes, more than any number needs: \"" + Shown + "\xE2\x80\xA6\"");
    }
    // The 4 stands for the first line, "1 2" and its line break, so the loop ends only when the
    // second line alone is longer than MaxLineBytes.
    std::string LongLine = "1 2\n";
    while (LongLine.size() <= MaxLineBytes + 4) LongLine += "1 ";
    try {
        TableOfText(LongLine, "t").Read(Leading(2));
        ADD_FAILURE() << "a line beyond the limit was read";
    } catch (const TableFormatError& E) {
        EXPECT_EQ(std::string(E.what()), "t:2: a line longer than 16777216 bytes, more than any table needs; is "
                                         "this a table?");
    }
    try {
        TableOfText(LongLine.substr(4), "t").Read(Leading(2));
        ADD_FAILURE() << "a row of more columns than the limit was read";
    } catch (const TableFormatError& E) {
        EXPECT_EQ(std::string(E.what()), "t:1: more than 1000000 columns, more than any table needs");
    }
    // Exactly at the limit, in blanks between two cells and in a comment, a
    // line is read; one byte more is refused, wherever the pieces end.
    for (const bool Comment : {false, true}) {
        // Makes a line of exactly Bytes bytes, not counting the line break: "#" and Bytes - 1
        // letters, or two cells with Bytes - 2 blanks between them.
        const auto Line = [&](std::size_t Bytes) {
            return Comment ? "#" + std::string(Bytes - 1, 'x') + "\n" : "3" + std::string(Bytes - 2, ' ') + "4\n";
        };
        const SampleTable Read = TableOfText("1 2\n" + Line(MaxLineBytes) + "5 6\n", "t").Read(Leading(2));
        // The comment adds no row, so the lines around it give 2; the long line of data makes it
        // 3.
        EXPECT_EQ(Read.Rows, Comment ? 2 : 3);
        try {
            // A comment holds no cells but is bound by the same limit as a line of data.
            TableOfText("1 2\n" + Line(MaxLineBytes + 1) + "5 6\n", "t").Read(Leading(2));
            ADD_FAILURE() << "a line one byte beyond the limit was read";
        } catch (const TableFormatError& E) {
            EXPECT_EQ(std::string(E.what()), "t:2: a line longer than 16777216 bytes, more than any table needs; is "
                                             "this a table?");
        }
    }
    // MaxCellBytes - 2 zeros and the three characters of "1.5" make one byte too many; substr(1)
    // below drops a zero, which leaves a cell of exactly the greatest length.
    const std::string Longest = std::string(MaxCellBytes - 2, '0') + "1.5";
    const SampleTable Table = TableOfText("1 " + Longest.substr(1) + "\n2 3\n", "t").Read(Leading(2));
    // Row and column count from 1. The leading zeros must not change the value, nor may the cell
    // be cut, since its only other digits are at the end.
    EXPECT_EQ(Table.At(1, 2), 1.5L);
}

// A table of one row is a short way to a message that starts with the name. Escape and tab are
// written out, but the backslash in the name stays single, whereas QuotedCell doubles it.
TEST(TableReader, ShowsTheControlBytesOfAFileName) {
    try {
        TableOfText("1 2\n", "a\x1b[2J\tb\\c").Read(Leading(2));
        ADD_FAILURE() << "accepted one row";
    } catch (const TableFormatError& E) {
        EXPECT_EQ(std::string(E.what()), "a\\x1b[2J\\tb\\c: 1 row of numbers; at least 2 observations are needed");
    }
}

TEST(QuotedCell, ShowsEveryByteAndCutsAtACharacter) {
    // The length 6 keeps the bytes after the zero: a, zero, b, tab, quote and backslash.
    EXPECT_EQ(QuotedCell(std::string("a\0b\t\"\\", 6)), "\"a\\0b\\t\\\"\\\\\"");
    // 39 bytes, then a two-byte character that would straddle the cut.
    EXPECT_EQ(QuotedCell(std::string(39, 'a') + "\xC3\xA9" + "zzz"), "\"" + std::string(39, 'a') + "\xE2\x80\xA6\"");
    // Exactly 40 bytes are still shown whole; the ellipsis appears only when something is left
    // out.
    EXPECT_EQ(QuotedCell(std::string(40, 'a')), "\"" + std::string(40, 'a') + "\"");
}

}  // namespace
}  // namespace parvelin
