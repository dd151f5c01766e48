// The first look at a table a dialog takes: the decimal separator told from
// the text, the running index of R's and pandas' files, and the defaults
// that skip it.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "table/TableSketch.h"
#include "tests/support/WorkingFolder.h"

namespace parvelin {
namespace {

// Checks the guesses made before a table is read in full. DecimalGuess works on a text in memory,
// while SketchTable needs a file, so its tests write each case to a temporary folder first. A
// sketch either has an empty Fault and serves DefaultColumns to pick two columns, or says in Fault
// why the file is no table.
TEST(DecimalGuess, TellsDecimalCommasOnlyWhereNoCommaSeparatesCells) {
    const struct {
        const char* What;
        const char* Text;
        char Decimal;
    } Cases[] = {
        {"European ; export", "a;b\n1,5;2,25\n2,5;3\n", ','},
        {"tab-separated with commas", "1,5\t2\n3,25\t4\n", ','},
        {"quoted decimal commas", "\"x\";\"y\"\n\"1,5\";\"2,5\"\n", ','},
        {"a CSV of whole numbers", "1,2\n3,4\n", '.'},
        {"a CSV of decimals", "x,y\n1.5,2.5\n", '.'},
        {"both kinds in one file", "a;b\n1,5;2.5\n", '.'},
        {"blanks only", "1 2\n3 4\n", '.'},
        {"empty", "", '.'},
    };
    for (const auto& Case : Cases) EXPECT_EQ(DecimalGuess(Case.Text), Case.Decimal) << Case.What;
}

// Each test gets a new fixture object and with it a folder of its own, removed when the test ends.
class TableSketchTest : public ::testing::Test {
protected:
    std::string Write(const std::string& Text) {
        const std::string Path = Here.Path() + "/table.csv";
        // The unnamed stream closes at the end of this statement, so the file is complete before
        // its path is used. Binary mode keeps the bytes as given, and each call replaces the
        // previous case's file.
        std::ofstream(Path, std::ios::binary) << Text;
        return Path;
    }
    WorkingFolder Here;
};

TEST_F(TableSketchTest, DefaultsSkipAnUnnamedRunningIndexAndTextColumns) {
    // A first column is skipped if it has no name and counts the rows from 0 or 1. With pandas'
    // file column 1 is that index and column 2 is text, which leaves 3 and 4. Without two numeric
    // columns the answer falls back to 1 and 2.
    const struct {
        const char* What;
        const char* Text;
        bool Index;
        int X, Y;
    } Cases[] = {
        {"R's row names", "\"\",\"h\",\"w\"\n\"1\",170,60\n\"2\",180,70\n\"3\",175,65\n", true, 2, 3},
        {"pandas' index and a text column", ",name,h,w\n0,a,170,60\n1,b,180,70\n2,c,175,65\n", true, 3, 4},
        {"a named id counts", "id,h,w\n1,170,60\n2,180,70\n3,175,65\n", false, 1, 2},
        {"an unnamed column that does not count rows", ",h,w\n5,170,60\n9,180,70\n2,175,65\n", false, 1, 2},
        {"no header, counting from 1", "1 170 60\n2 180 70\n3 175 65\n", true, 2, 3},
        {"fewer than two numeric columns", "name,h\na,1\nb,2\n", false, 1, 2},
    };
    for (const auto& Case : Cases) {
        const TableSketch Sketch = SketchTable(Write(Case.Text), TableReading(), true);
        EXPECT_EQ(Sketch.Fault, "") << Case.What;
        EXPECT_EQ(Sketch.RunningIndex, Case.Index) << Case.What;
        EXPECT_EQ(DefaultColumns(Sketch), std::make_pair(Case.X, Case.Y)) << Case.What;
    }
}

TEST_F(TableSketchTest, SaysWhatMakesAFileNoTable) {
    const struct {
        const char* What;
        std::string Text;
        const char* Fault;
    } Cases[] = {
        {"empty", "", "the file is empty"},
        {"comments only", "# nothing\n\n", "the file is empty"},
        {"header only", "a,b\n", "the file holds only a header line, no rows of data"},
        {"binary", std::string("\x01\x02,\x00\x7f\n\x03,\x04\n", 10), "the file holds binary data, not text"},
        {"gzip", std::string("\x1F\x8B\x08\x00", 4), "table.csv: the file is compressed (gzip); decompress it first"},
    };
    for (const auto& Case : Cases) {
        const std::string Fault = SketchTable(Write(Case.Text), TableReading(), true).Fault;
        // Searches for the expected part because a message may carry the file's path, whose folder
        // name differs from run to run.
        EXPECT_NE(Fault.find(Case.Fault), std::string::npos) << Case.What << ": " << Fault;
    }
}

}  // namespace
}  // namespace parvelin
