// The matrix command against the stats command: every pair's values and
// p-values to the bit, on the fast, the sorted and the streamed paths; its
// outputs (text, --top, --out, --matrix-out) and its refusals.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "cli/Tool.h"

namespace parvelin {
namespace {

namespace fs = std::filesystem;

// The code starts at -1, which matches neither the 0 nor the 2 that the tests expect.
struct Outcome {
    int Code = -1;
    std::string Out;
    std::string Err;
};

// Runs the tool inside the test process, with both outputs collected in strings. Args starts with
// the command, such as matrix or stats, without a program name.
Outcome Tool(const std::vector<std::string>& Args) {
    Outcome Result;
    Result.Code = ParvelinCli(Args, Result.Out, Result.Err);
    return Result;
}

// A file that cannot be opened gives an empty string instead of an error, so a missing output
// shows up as a failed comparison in the caller.
std::string Contents(const fs::path& Path) {
    std::ifstream File(Path, std::ios::binary);
    std::ostringstream Text;
    Text << File.rdbuf();
    return Text.str();
}

// Gives each test a directory of its own for the tables it writes and the files the command
// produces.
class MatrixTest : public testing::Test {
protected:
    // The test's name and the process id keep tests that run at the same time in separate
    // directories. Removing the directory first clears what an interrupted run with the same id
    // may have left.
    void SetUp() override {
        Dir = fs::temp_directory_path() /
              ("parvelin-matrix-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
               std::to_string(getpid()));
        fs::remove_all(Dir);
        fs::create_directories(Dir);
    }
    void TearDown() override { fs::remove_all(Dir); }

    // A CSV of Rows rows under the header Names: a, b = a + noise, c noise,
    // d = a² + noise, and any further columns a − noise; Blank lists the
    // (row, column) cells left empty.
    std::string Table(int Rows, const std::vector<std::string>& Names,
                      const std::vector<std::pair<int, int>>& Blank = {}) const {
        // The seed is fixed, so equal row and column counts give equal numbers on every call. The
        // tests compare two commands on one table and hold no computed values, so it does not
        // matter that standard libraries may draw different normals.
        std::mt19937_64 Random(11);
        std::normal_distribution<double> Normal;
        std::string Text;
        for (std::size_t K = 0; K < Names.size(); ++K) Text += (K ? "," : "") + Names[K];
        Text += "\n";
        for (int I = 0; I < Rows; ++I) {
            const double A = Normal(Random);
            for (std::size_t K = 0; K < Names.size(); ++K) {
                // Drawn for every cell, even for the first column, which ignores it, and for cells
                // left blank. Blanking a cell therefore leaves all other numbers as they were.
                const double Noise = Normal(Random);
                const double V = K == 0 ? A : K == 1 ? A + 0.7 * Noise : K == 2 ? Noise : K == 3 ? A * A + 0.5 * Noise
                                                                                                : A - 0.4 * Noise;
                char Cell[40];
                // Seventeen significant digits let a double be read back exactly. The longest such
                // text, with sign, point and exponent, is 24 characters, well within the buffer.
                std::snprintf(Cell, sizeof Cell, "%.17g", V);
                // Rows and columns count from 0 and the header is not a row: (4, 1) blanks column
                // b in the fifth data row.
                const bool Empty = std::find(Blank.begin(), Blank.end(), std::pair<int, int>(I, int(K))) != Blank.end();
                Text += (K ? "," : "") + std::string(Empty ? "" : Cell);
            }
            Text += "\n";
        }
        // The b suffix keeps a table with blanks from overwriting the complete one of the same
        // size. Two tables that differ only in their columns would share a name. The refusal test
        // relies on the name t30.csv.
        const fs::path Path = Dir / ("t" + std::to_string(Rows) + (Blank.empty() ? "" : "b") + ".csv");
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before any command opens the path.
        std::ofstream(Path) << Text;
        return Path.string();
    }

    fs::path Dir;
};

// The string after "Key": " that follows From in Text.
std::string After(const std::string& Text, std::size_t From, const std::string& Key) {
    const std::size_t At = Text.find("\"" + Key + "\": \"", From);
    // From is often the result of another search, so a failed one arrives here as npos. Both
    // failures return an empty string, which callers must tell apart from a match.
    if (From == std::string::npos || At == std::string::npos) return "";
    // The five extra characters are the key's two quotes, the colon, the space and the value's
    // opening quote.
    const std::size_t Start = At + Key.size() + 5;
    return Text.substr(Start, Text.find('"', Start) - Start);
}

// The pair's line of a matrix's JSON.
std::string PairLine(const std::string& Json, const std::string& X, const std::string& Y) {
    // The order of X and Y matters, and the closing quotes stop a from matching a longer name. The
    // search relies on a pair's whole object standing on one line.
    const std::size_t At = Json.find("{\"x\": \"" + X + "\", \"y\": \"" + Y + "\"");
    if (At == std::string::npos) return "";
    return Json.substr(At, Json.find('\n', At) - At);
}

// One comparison: the options for each command, then the names whose values and whose p-values
// must agree. The two option lists may differ where the commands name the same thing differently,
// as with pairwise and omit, or where matrix computes a measure that is not compared.
struct Compared {
    std::vector<std::string> Matrix;  // the options of matrix
    std::vector<std::string> Stats;   // of stats, for the same pair
    std::vector<std::string> Results;
    std::vector<std::string> Tested;
};

// Each pair's exact values and p-values are stats' on that pair.
void ExpectStatsPairByPair(const std::string& File, const std::vector<std::string>& Names, const Compared& Case,
                           const std::string& Against = "") {
    // The matrix is computed once for all pairs, while stats runs anew for each pair below.
    std::vector<std::string> Args = {"matrix", File, "--format", "json", "--exact", "--quiet"};
    Args.insert(Args.end(), Case.Matrix.begin(), Case.Matrix.end());
    if (!Against.empty()) Args.insert(Args.end(), {"--against", Against});
    const Outcome Matrix = Tool(Args);
    // An ASSERT leaves only this helper, so the calling test goes on with its next comparison.
    ASSERT_EQ(Matrix.Code, 0) << Matrix.Err;
    for (std::size_t I = 0; I < Names.size(); ++I)
        for (std::size_t J = Against.empty() ? I + 1 : 0; J < (Against.empty() ? Names.size() : 1); ++J) {
            const std::string X = Names[I], Y = Against.empty() ? Names[J] : Against;
            // Adds the pair to any failure message below; the checks alone would not tell which
            // pair failed.
            SCOPED_TRACE(X + " with " + Y);
            std::vector<std::string> StatsArgs = {"stats", File, "--x", X, "--y", Y, "--format", "json", "--exact",
                                                  "--quiet"};
            StatsArgs.insert(StatsArgs.end(), Case.Stats.begin(), Case.Stats.end());
            const Outcome Stats = Tool(StatsArgs);
            ASSERT_EQ(Stats.Code, 0) << Stats.Err;
            const std::string Line = PairLine(Matrix.Out, X, Y);
            ASSERT_FALSE(Line.empty()) << Matrix.Out;
            const std::size_t N = Stats.Out.find("\"N\": ");
            // The comma is appended again so that the number is matched whole: a sample of 40 must
            // not be found in 400.
            EXPECT_NE(Line.find(Stats.Out.substr(N, Stats.Out.find(',', N) - N) + ","), std::string::npos) << Line;
            // Searching from the exact block onwards skips any field of the same name that comes
            // earlier in the output.
            const std::size_t StatsExact = Stats.Out.find("\"exact\": {");
            const std::size_t PairExact = Line.find("\"exact\": {");
            for (const std::string& Name : Case.Results) {
                const std::string Value = After(Line, PairExact, Name);
                // Needed because After returns an empty string for a missing key: if both outputs
                // lacked the name, the equality below would hold with nothing compared.
                EXPECT_FALSE(Value.empty()) << Name;
                EXPECT_EQ(Value, After(Stats.Out, Stats.Out.find("\"results\": {", StatsExact), Name)) << Name;
            }
            for (const std::string& Name : Case.Tested) {
                // Results and p-values use the same names, so the search has to start at the
                // pValues object. Starting at the exact block would find the result first.
                const std::string Value = After(Line, Line.find("\"pValues\": {", PairExact), Name);
                EXPECT_FALSE(Value.empty()) << Name;
                EXPECT_EQ(Value, After(Stats.Out, Stats.Out.find("\"pValues\": {", StatsExact), Name)) << Name;
            }
        }
}

TEST_F(MatrixTest, EveryPairIsStatsOnThatPair) {
    const std::vector<std::string> Names = {"a", "b", "c", "d"};
    // Column b lacks row 4 and d lacks row 9. Pairwise, a with c keeps 40 rows, a with b keeps 39,
    // and b with d keeps 38, which is what stats has left when it omits rows for those two columns
    // alone.
    const std::string File = Table(40, Names, {{4, 1}, {9, 3}});
    const Compared Cases[] = {
        {{"--measure", "distance,bias-corrected,similarity", "--permutations", "99", "--seed", "3", "--missing",
          "pairwise"},
         {"--measure", "distance,bias-corrected,similarity", "--permutations", "99", "--seed", "3", "--missing",
          "omit"},
         {"distCorr", "bcDistCorr", "simCorr"},
         {"distCorr", "bcDistCorr", "simCorr"}},
        {{"--measure", "bias-corrected", "--test", "t", "--standardize", "--missing", "pairwise"},
         {"--measure", "bias-corrected", "--test", "t", "--standardize", "--missing", "omit"},
         {"bcDistCorr"},
         {"bcDistCorr"}},
    };
    for (const Compared& Case : Cases) ExpectStatsPairByPair(File, Names, Case);
    // The bias-corrected measure alone, whose columns' shares are made once.
    const std::string Complete = Table(40, Names);
    // Spearman is asked of matrix only and is not compared; it checks that an additional measure
    // leaves the bias-corrected values and p-values unchanged.
    for (const char* Test : {"t", "chi-square"})
        ExpectStatsPairByPair(Complete, Names,
                              {{"--measure", "bias-corrected,spearman", "--test", Test, "--standardize"},
                               {"--measure", "bias-corrected", "--test", Test, "--standardize"},
                               {"bcDistCorr"},
                               {"bcDistCorr"}});
    // The names given to the helper must be those in --columns, since it looks for a line for each
    // of them.
    ExpectStatsPairByPair(Complete, {"a", "b"},
                          {{"--columns", "a,b", "--measure", "bias-corrected", "--test", "t"},
                           {"--measure", "bias-corrected", "--test", "t"},
                           {"bcDistCorr"},
                           {"bcDistCorr"}},
                          "c,d");
    // --missing omit leaves a row out of every pair, so stats agrees on a
    // table without missing values.
    ExpectStatsPairByPair(Complete, Names,
                          {{"--measure", "similarity,bias-corrected", "--test", "chi-square", "--alpha", "1.5", "--sx",
                            "0.7", "--sy", "2"},
                           {"--measure", "similarity,bias-corrected", "--test", "chi-square", "--alpha", "1.5", "--sx",
                            "0.7", "--sy", "2"},
                           {"simCorr", "bcDistCorr"},
                           {"bcDistCorr"}});
}

// Beyond the window's largest sample: the sorted path of one column a side,
// the streamed one against a group of two columns, and the sorted
// permutation test.
TEST_F(MatrixTest, LargeTablesTakeStatsPaths) {
    const std::vector<std::string> Names = {"a", "b", "c", "d", "e"};
    // The fifth column is here for the last comparison, which uses d and e together as one group.
    const std::string File = Table(2100, Names);
    ExpectStatsPairByPair(File, {"a", "b", "c"},
                          {{"--columns", "a,b,c", "--measure", "distance,bias-corrected", "--test", "t"},
                           {"--measure", "distance,bias-corrected", "--test", "t"},
                           {"distCorr", "bcDistCorr"},
                           {"bcDistCorr"}});
    // A permutation p-value depends on the shuffles drawn, so both commands must get the same
    // count and seed for the values to agree to the bit.
    ExpectStatsPairByPair(File, {"b", "c"},
                          {{"--columns", "b,c", "--measure", "distance", "--permutations", "20", "--seed", "9"},
                           {"--measure", "distance", "--permutations", "20", "--seed", "9"},
                           {"distCorr"},
                           {"distCorr"}},
                          "a");
    // No test is requested, so the list of p-values is empty and its loop does nothing.
    ExpectStatsPairByPair(File, {"b", "c"},
                          {{"--columns", "b,c", "--measure", "distance,bias-corrected"},
                           {"--measure", "distance,bias-corrected"},
                           {"distCorr", "bcDistCorr"},
                           {}},
                          "d,e");
}

TEST_F(MatrixTest, TextTopAndTheFiles) {
    const std::string File = Table(30, {"a", "b", "c", "d"});
    // Asks for the short text and both files in one call, to show that --top shortens the text but
    // not the pairs file.
    const Outcome Top = Tool({"matrix", File, "--measure", "distance,pearson", "--top", "2", "--out",
                              (Dir / "pairs.csv").string(), "--matrix-out", (Dir / "m.csv").string()});
    ASSERT_EQ(Top.Code, 0) << Top.Err;
    std::istringstream Lines(Top.Out);
    std::string Head, First, Second, Rest;
    std::getline(Lines, Head);
    std::getline(Lines, First);
    std::getline(Lines, Second);
    // A fourth line would mean that --top 2 let through more than the header and two pairs.
    EXPECT_FALSE(std::getline(Lines, Rest));
    EXPECT_EQ(Head.substr(0, 3), "x  ");
    EXPECT_NE(Head.find("distCorr"), std::string::npos);
    EXPECT_EQ(First.substr(0, 3), "a  ");  // a and b depend most
    const std::string Pairs = Contents(Dir / "pairs.csv");
    EXPECT_EQ(Pairs.substr(0, Pairs.find('\n')), "x,y,N,distCorr,pearson");
    // Four columns make 4 · 3 / 2 = 6 pairs, and the header is the seventh line.
    EXPECT_EQ(std::count(Pairs.begin(), Pairs.end(), '\n'), 7);
    EXPECT_EQ(Pairs.substr(Pairs.find('\n') + 1, 7), "a,b,30,");
    const std::string Square = Contents(Dir / "m.csv");
    // The header starts with a comma because the corner above the row names is empty.
    EXPECT_EQ(Square.substr(0, Square.find('\n')), ",a,b,c,d");
    EXPECT_EQ(Square.substr(Square.find('\n') + 1, 3), "a,,");  // the diagonal is empty
    // The header and one row for each of the four columns.
    EXPECT_EQ(std::count(Square.begin(), Square.end(), '\n'), 5);

    const Outcome Tested = Tool({"matrix", File, "--measure", "bias-corrected", "--test", "t", "--adjust", "holm",
                                 "--out", (Dir / "q.csv").string()});
    ASSERT_EQ(Tested.Code, 0) << Tested.Err;
    const std::string Q = Contents(Dir / "q.csv");
    EXPECT_EQ(Q.substr(0, Q.find('\n')), "x,y,N,bcDistCorr,bcDistCorrPValue,bcDistCorrQValue");
    // Every row complete, its q-value at least its p-value.
    std::istringstream Rows(Q);
    std::string Row;
    // Takes the header off, whose cells are not numbers.
    std::getline(Rows, Row);
    while (std::getline(Rows, Row)) {
        std::vector<std::string> Cells;
        std::istringstream Split(Row);
        // Splitting at commas is enough as the names contain none. getline yields no cell after a
        // trailing comma, so an empty q-value leaves five cells and fails the count below.
        for (std::string Cell; std::getline(Split, Cell, ',');) Cells.push_back(Cell);
        // Has to be an ASSERT, because the next line indexes the cells up to 5.
        ASSERT_EQ(Cells.size(), 6u) << Row;
        // Holm multiplies a p-value by at least 1 and caps it at 1, so it cannot shrink: with six
        // tests, a smallest p-value of 0.01 becomes 0.06.
        EXPECT_GE(std::stold(Cells[5]), std::stold(Cells[4])) << Row;
    }
}

TEST_F(MatrixTest, RefusesWhatCannotBeComputed) {
    const std::string File = Table(30, {"a", "b", "c", "d", "e"});
    // The last case spells one file in two ways, x.csv and ./x.csv, so comparing the raw texts
    // would not catch it. Its paths are relative to the working directory, not to Dir, and
    // TearDown would not remove files written there.
    const std::pair<std::vector<std::string>, std::string> Cases[] = {
        {{"--test", "t"}, "--test t tests the bias-corrected distance correlation; add bias-corrected to --measure"},
        {{"--adjust", "by"}, "--adjust adjusts the tests' p-values; add --test t or chi-square, or --permutations K"},
        {{"--measure", "distance,pearson", "--against", "d,e"},
         "--measure pearson takes one column a side, but --against names 2 columns"},
        {{"--measure", "distance,distance"}, "--measure: \"distance\" is listed twice"},
        {{"--columns", "a"}, "t30.csv: 1 column to pair; the matrix needs at least 2"},
        {{"--plot-kind", "horseshoe", "--plot", "h.png"},
         "--plot-kind horseshoe plots the first measure against |pearson|; add pearson to --measure"},
        {{"--out", "x.csv", "--matrix-out", "./x.csv"}, "--out and --matrix-out name the same file, x.csv: give each its own"},
    };
    for (const auto& [Options, Message] : Cases) {
        std::vector<std::string> Args = {"matrix", File};
        Args.insert(Args.end(), Options.begin(), Options.end());
        const Outcome Refused = Tool(Args);
        EXPECT_EQ(Refused.Code, 2) << Message;
        // Looks for the message within the error output, because other text may surround it: the
        // case with t30.csv gives only the end of the table's path.
        EXPECT_NE(Refused.Err.find(Message), std::string::npos) << Refused.Err;
        // A refused command must leave the standard output empty, so that a reader of it does not
        // take a partial table for a result.
        EXPECT_EQ(Refused.Out, "");
    }
}

}  // namespace
}  // namespace parvelin
