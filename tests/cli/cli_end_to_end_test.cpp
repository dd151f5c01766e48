// Runs the built parvelin-cli as a user would and checks what it prints,
// what it writes and how it exits.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <optional>
#include <thread>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "run/NumberText.h"
#include "run/Run.h"
#include "run/RunTable.h"
#include "run/StudyMemory.h"
#include "cli/CliOptions.h"
#include "cli/Report.h"
#include "engine/Engine.h"
#include "permutation/CentredPermutations.h"
#include "permutation/PartialSides.h"
#include "permutation/SortedSides.h"
#include "stats/BiasCorrected.h"
#include "stats/IndependenceTests.h"
#include "stats/PartialDistCorr.h"
#include "stats/uDistCorrMath.h"
#include "stats/uSimCorrMath.h"

// Handed to posix_spawn so that the tool inherits this process's environment, including the
// variables a test sets just before a run.
extern char** environ;

namespace parvelin {
namespace {

namespace fs = std::filesystem;

// Code stays -1 when the tool could not be started, which matches no exit code a test expects.
// Death by a signal is stored as 128 plus the signal's number.
struct Outcome {
    int Code = -1;
    std::string Out;
    std::string Err;
};

// A file that cannot be opened gives an empty string, the same as an empty file, so a test that
// must tell the two apart has to ask the file system.
std::string Contents(const fs::path& Path) {
    std::ifstream File(Path, std::ios::binary);
    std::ostringstream Text;
    Text << File.rdbuf();
    return Text.str();
}

// Replaces what the file held. Binary mode keeps CR LF line ends, NUL bytes and byte-order marks
// as the test wrote them.
void WriteFile(const fs::path& Path, const std::string& Text) {
    std::ofstream File(Path, std::ios::binary);
    File << Text;
}

// A fresh directory per test, removed afterwards.
class CliTest : public testing::Test {
protected:
    // The test's name and the process number keep test processes running side by side out of each
    // other's directories. Clearing first removes what an interrupted run with the same number may
    // have left.
    void SetUp() override {
        const testing::TestInfo* Info = testing::UnitTest::GetInstance()->current_test_info();
        Dir = fs::temp_directory_path() /
              ("parvelin-cli-" + std::string(Info->name()) + "-" + std::to_string(getpid()));
        fs::remove_all(Dir);
        fs::create_directories(Dir);
    }
    void TearDown() override { fs::remove_all(Dir); }

    // Runs the tool in Dir with standard output and error caught in files;
    // with InterruptAfter, sends it the signals of Send (Ctrl-C's by default)
    // once that time has passed, the next ones each that much later. With
    // IgnoreInterrupt the tool starts with SIGINT ignored, as under nohup.
    // With Ready, the time counts from when Ready is set.
    Outcome Run(const std::vector<std::string>& Args, const fs::path& WorkDir = {},
                std::optional<std::chrono::milliseconds> InterruptAfter = std::nullopt,
                const std::vector<int>& Send = {SIGINT}, bool IgnoreInterrupt = false,
                const std::atomic<bool>* Ready = nullptr) {
        // The two capture files lie in Dir while the tool runs and are removed afterwards, so
        // Files() shows only what the tool and the test left there.
        const fs::path OutPath = Stdout.empty() ? Dir / ".stdout" : Stdout, ErrPath = Dir / ".stderr";
        posix_spawn_file_actions_t Actions;
        posix_spawn_file_actions_init(&Actions);
        posix_spawn_file_actions_addopen(&Actions, 1, OutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&Actions, 2, ErrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // The file actions are carried out in the order added: both capture files are open before
        // the tool's working directory changes.
        posix_spawn_file_actions_addchdir_np(&Actions, (WorkDir.empty() ? Dir : WorkDir).c_str());
        std::vector<std::string> Words = {PARVELIN_CLI_PATH};
        Words.insert(Words.end(), Args.begin(), Args.end());
        std::vector<char*> Argv;
        // Argv points into the strings of Words, so Words must be complete before this loop and
        // stay unchanged until the spawn.
        for (std::string& Word : Words) Argv.push_back(Word.data());
        Argv.push_back(nullptr);
        pid_t Child = 0;
        Outcome Result;
        // An ignored signal stays ignored in a spawned program, so the disposition is set here for
        // the child to inherit. Setting the default explicitly also matters when the test runner
        // itself was started with SIGINT ignored. The runner's own disposition returns right after
        // the spawn.
        const auto Disposition = std::signal(SIGINT, IgnoreInterrupt ? SIG_IGN : SIG_DFL);
        const int Spawned = posix_spawn(&Child, PARVELIN_CLI_PATH, &Actions, nullptr, Argv.data(), environ);
        std::signal(SIGINT, Disposition);
        if (Spawned == 0) {
            while (InterruptAfter && Ready && !*Ready) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            // The wait comes before each signal: {SIGINT, SIGTERM} with 1500 ms sends SIGINT after
            // 1.5 seconds and SIGTERM after 3. Without InterruptAfter the list is empty and
            // nothing is sent.
            for (const int Signal : InterruptAfter ? Send : std::vector<int>{}) {
                std::this_thread::sleep_for(*InterruptAfter);
                // The child has not been waited for yet, so its process number cannot have passed
                // to another process even if it ended early.
                kill(Child, Signal);
            }
            int Status = 0;
            waitpid(Child, &Status, 0);
            // The shell's convention: an interruption shows as 130 (128 + 2) and a termination as
            // 143 (128 + 15).
            Result.Code = WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status);
        }
        posix_spawn_file_actions_destroy(&Actions);
        // A redirected output is neither read nor removed. Reading back a device such as /dev/full
        // would never end, since it delivers NUL bytes without limit.
        Result.Out = Stdout.empty() ? Contents(OutPath) : "";
        Result.Err = Contents(ErrPath);
        if (Stdout.empty()) fs::remove(OutPath);
        fs::remove(ErrPath);
        return Result;
    }

    // The files a run left in Dir.
    std::vector<std::string> Files() const {
        std::vector<std::string> Names;
        // The order of directory entries is unspecified, so a comparison of whole lists suits only
        // a directory with at most one entry.
        for (const auto& Entry : fs::directory_iterator(Dir)) Names.push_back(Entry.path().filename().string());
        return Names;
    }

    fs::path Dir;
    fs::path Stdout;  // where standard output goes instead of a file in Dir
};

// The string value of Key in the JSON object Section ("results", "exact"),
// or at the top with an empty Section, of the tool's output; the tool writes
// one member per line. Escapes are not undone.
std::string JsonMember(const std::string& Json, const std::string& Section, const std::string& Key) {
    // The search runs from the section's opening to the end of the text, so an empty result means
    // that the key has no string value anywhere after that point. Numbers, which the tool writes
    // without quotes, are not found by this function.
    const size_t Start = Section.empty() ? 0 : Json.find("\"" + Section + "\": {");
    const size_t At = Json.find("\"" + Key + "\": \"", Start);
    if (Start == std::string::npos || At == std::string::npos) return "";
    // Skips the quoted key to reach the value's opening quote. For "sx": "0.3" found at 0 the
    // search starts at 4, meets the quote at 6, and the value begins at 7.
    const size_t Value = Json.find('"', At + Key.size() + 2) + 1;
    return Json.substr(Value, Json.find('"', Value) - Value);
}

// Reads both the decimal text of "results" and the hexadecimal text of "exact". A missing member
// fails the test but lets it continue with 0.
Real JsonReal(const std::string& Json, const std::string& Section, const std::string& Key) {
    const std::string Text = JsonMember(Json, Section, Key);
    EXPECT_FALSE(Text.empty()) << Section << "." << Key << " missing in\n" << Json;
    return std::strtold(Text.c_str(), nullptr);
}

// The last case puts an unknown option before --help: help is given all the same, with exit code
// 0. Standard error must stay empty, so help is ordinary output and not a complaint.
TEST_F(CliTest, HelpForTheToolAndEachCommand) {
    for (const auto& Args : std::vector<std::vector<std::string>>{
             {"--help"}, {"-h"}, {"run", "--help"}, {"stats", "-h"}, {"study", "--help"},
             {"stats", "x", "--bogus", "--help"}}) {
        const Outcome Result = Run(Args);
        EXPECT_EQ(Result.Code, 0) << Args.front();
        EXPECT_NE(Result.Out.find("Usage: parvelin-cli"), std::string::npos);
        EXPECT_NE(Result.Out.find("  2    a usage or input error"), std::string::npos);
        EXPECT_EQ(Result.Err, "");
        // The manual page is typeset from the help: plain ASCII only.
        for (const char C : Result.Out) EXPECT_LT(static_cast<unsigned char>(C), 0x80) << Args.front();
    }
}

// One faulty command line and the answer it must get. The test of the run options uses this type
// too, but leaves Table empty and never writes it.
struct BadInput {
    std::vector<std::string> Args;
    std::string Table;  // written to t.txt when not empty
    int Code;
    std::string Message;  // the first line of standard error
};

// The end of the message of a --permutations value that is not a count.
const std::string NotACount = "\" is not a whole number from 1 to 1000000";

// Cases that name t.txt but leave Table empty show that the options are judged before the file is
// opened: opening it would give exit code 1 and "cannot read" instead of the message expected.
TEST_F(CliTest, BadInputGivesItsMessageAndExitCodeAndNothingOnStandardOutput) {
    std::string TooManyRows;
    // One row more than the 4000 a test with stored matrices takes. The second table adds a third
    // column, since --q 2 needs one column for X and two for Y.
    for (int I = 0; I < 4001; ++I) TooManyRows += std::to_string(I % 17) + " " + std::to_string(I % 13) + "\n";
    std::string TooManyRowsWide;
    for (int I = 0; I < 4001; ++I) TooManyRowsWide += std::to_string(I % 17) + " " + std::to_string(I % 13) + " 1\n";
    const BadInput Cases[] = {
        {{}, "", 2, "parvelin-cli: missing command (run, stats, study or matrix)"},
        {{"plot"}, "", 2, "parvelin-cli: unknown command \"plot\" (run, stats, study or matrix)"},
        {{"stats", "t.txt", "--bogus"}, "", 2, "parvelin-cli: unknown option --bogus"},
        {{"stats", "t.txt", "--alpha", "2,5"}, "", 2, "parvelin-cli: --alpha: \"2,5\" is an invalid float"},
        {{"stats", "t.txt", "--p", "0"}, "", 2, "parvelin-cli: --p: \"0\" is not a whole number from 1 to 1000000"},
        {{"stats", "t.txt", "--q", "1000001"}, "", 2, "parvelin-cli: --q: \"1000001\" is not a whole number from 1 to 1000000"},
        {{"stats", "missing.txt"}, "", 1, "parvelin-cli: cannot read missing.txt: No such file or directory"},
        {{"stats", "."}, "", 1, "parvelin-cli: cannot read .: it is a directory"},
        {{"stats", "t.txt"}, "1 2\n3 4\n\n5 6 7\n", 2, "parvelin-cli: t.txt:4: found 3 columns, but line 1 has 2"},
        {{"stats", "t.txt"}, "1 2\n3 abc\n", 2, "parvelin-cli: t.txt:2: column 2: \"abc\" is not a finite number"},
        {{"stats", "t.txt"}, "\x1F\x8B\x08", 2,
         "parvelin-cli: t.txt: the file is compressed (gzip); decompress it first"},
        {{"stats", "t\x1b[2J.txt"}, "", 1, "parvelin-cli: cannot read t\\x1b[2J.txt: No such file or directory"},
        {{"stats", "t.txt"}, "1 2\ninf 4\n", 2, "parvelin-cli: t.txt:2: column 1: \"inf\" is not a finite number"},
        {{"stats", "t.txt"}, "# one row\n1 2\n", 2,
         "parvelin-cli: t.txt: 1 row of numbers; at least 2 observations are needed"},
        {{"stats", "t.txt", "--q", "2"}, "1 2\n3 4\n", 2, "parvelin-cli: t.txt: 2 columns, but --p 1 --q 2 needs 3"},
        {{"stats", "t.txt", "--complex"}, "1 2 3\n3 4 5\n", 2,
         "parvelin-cli: t.txt: 3 columns, but --p 1 --q 1 --complex (a real and an imaginary column per "
         "coordinate) needs 4"},
        {{"stats", "t.txt", "--sx", "0"}, "1 2\n3 4\n5 7\n", 1, "parvelin-cli: Division by zero"},
        {{"stats", "t.txt", "--q", "3", "--plot", "p.png"}, "", 2,
         "parvelin-cli: --plot shows --p 1 with --q 1 or 2, or --complex with --p 1 --q 1"},
        {{"stats", "t.txt", "--permutations", "1e3"}, "", 2, "parvelin-cli: --permutations: \"1e3" + NotACount},
        {{"stats", "t.txt", "--permutations", ""}, "", 2, "parvelin-cli: --permutations: \"" + NotACount},
        {{"stats", "t.txt", "--seed", "4"}, "", 2,
         "parvelin-cli: --seed seeds the permutation test; it needs --permutations"},
        {{"stats", "t.txt", "--permutations", "9", "--seed", "4294967296"}, "", 2,
         "parvelin-cli: --seed: \"4294967296\" is not a whole number from 0 to 4294967295"},
        {{"stats", "t.txt", "--threads", "0"}, "", 2, "parvelin-cli: --threads: \"0\" is not a whole number from 1 to 256"},
        {{"run", "line", "--threads", "257"}, "", 2,
         "parvelin-cli: --threads: \"257\" is not a whole number from 1 to 256"},
        {{"stats", "t.txt", "--permutations", "9"}, TooManyRows, 2,
         "parvelin-cli: --permutations: t.txt has 4001 rows; a permutation test keeps N×N matrices in memory "
         "and takes at most 4000"},
        {{"stats", "t.txt", "--measure", "distance,kernel"}, "", 2,
         "parvelin-cli: --measure: \"kernel\" is none of distance, bias-corrected, partial, similarity and both"},
        {{"stats", "t.txt", "--measure", "partial"}, "", 2,
         "parvelin-cli: --measure partial removes Z from X and Y; name Z's columns with --given COLS"},
        {{"stats", "t.txt", "--x", "1", "--y", "2", "--given", "3"}, "", 2,
         "parvelin-cli: --given names Z of the partial measure; add partial to --measure"},
        {{"stats", "t.txt", "--measure", "partial", "--given", "3"}, "", 2,
         "parvelin-cli: --given names Z's columns; name X's and Y's with --x and --y too, instead of --p and --q"},
        {{"stats", "t.txt", "--measure", "bias-corrected", "--complex"}, "", 2,
         "parvelin-cli: the bias-corrected and the partial measure take real coordinates; drop --complex"},
        {{"stats", "t.txt", "--measure", "similarity", "--test", "t"}, "", 2,
         "parvelin-cli: --test t tests the bias-corrected distance correlation; add bias-corrected to --measure"},
        {{"stats", "t.txt", "--test", "chi-square"}, "", 2,
         "parvelin-cli: --test chi-square tests the bias-corrected distance correlation; add bias-corrected to "
         "--measure"},
        {{"stats", "t.txt", "--measure", "bias-corrected", "--test", "t", "--permutations", "9"}, "", 2,
         "parvelin-cli: --test t and chi-square need no permutations; drop --permutations, or use --test "
         "permutation"},
        {{"stats", "t.txt", "--test", "permutation"}, "", 2,
         "parvelin-cli: --test permutation needs the number of permutations: add --permutations K"},
        {{"stats", "t.txt", "--measure", "bias-corrected", "--test", "t"}, "1 2\n3 4\n5 7\n", 2,
         "parvelin-cli: t.txt has 3 rows; --measure bias-corrected needs at least 4: give a table of more rows"},
        {{"stats", "t.txt", "--x", "1", "--y", "2", "--given", "3", "--measure", "partial"}, "1 2 3\n3 4 5\n5 7 6\n",
         2, "parvelin-cli: t.txt has 3 rows; --measure partial needs at least 4: give a table of more rows"},
        // R*'s test of more coordinates keeps its U-centred matrices.
        {{"stats", "t.txt", "--q", "2", "--measure", "bias-corrected", "--permutations", "9"}, TooManyRowsWide, 2,
         "parvelin-cli: --permutations: t.txt has 4001 rows; a permutation test keeps N×N matrices in memory "
         "and takes at most 4000"},
    };
    for (const BadInput& Case : Cases) {
        if (!Case.Table.empty()) WriteFile(Dir / "t.txt", Case.Table);
        const Outcome Result = Run(Case.Args);
        EXPECT_EQ(Result.Code, Case.Code) << Case.Message;
        // Only the first line is compared; whatever follows it is left free. A message without a
        // line end is compared whole.
        EXPECT_EQ(Result.Err.substr(0, Result.Err.find('\n')), Case.Message);
        EXPECT_EQ(Result.Out, "") << Case.Message;
        // Without this a table would still be there for the next case, and one that expects its
        // options to be refused before any reading would prove less.
        fs::remove(Dir / "t.txt");
    }
}

// Cells written in hexadecimal are read exactly, so the tool must give the
// library's results bit for bit.
TEST_F(CliTest, StatsOnHexadecimalCellsIsBitIdenticalToTheLibrary) {
    // The coordinates are kept in the form the library's functions take, with rows and columns
    // counted from 1, while the same values go to the tool as text.
    struct Sample {
        DataMatrix XRe{}, XIm{}, YRe{}, YIm{};
    };
    const auto S = std::make_unique<Sample>();
    // Few enough rows for the exact evaluation; the large-sample paths begin beyond 2000 and have
    // a test of their own below.
    const int N = 300;
    std::ostringstream Real2, Complex4;
    for (int I = 1; I <= N; ++I) {
        const Real T = static_cast<Real>(I) / 7;
        S->XRe[I][1] = std::sin(T);
        S->XIm[I][1] = std::cos(3 * T) / 3;
        S->YRe[I][1] = S->XRe[I][1] * S->XRe[I][1] + std::sin(11 * T) / 10;
        S->YIm[I][1] = std::log1p(T) / 7;
        Real2 << HexString(S->XRe[I][1]) << " " << HexString(S->YRe[I][1]) << "\n";
        // The complex table is also separated by tabs and ends its lines with CR LF, so the same
        // comparison covers a second way of writing a table.
        Complex4 << HexString(S->XRe[I][1]) << "\t" << HexString(S->XIm[I][1]) << "\t" << HexString(S->YRe[I][1])
                 << "\t" << HexString(S->YIm[I][1]) << "\r\n";
    }
    WriteFile(Dir / "real.txt", Real2.str());
    WriteFile(Dir / "complex.txt", Complex4.str());
    // The L suffix matters for 0.3, which has no finite binary form: a double constant would
    // differ in its low bits from the 80-bit value the tool reads from "0.3". The values 1.25 and
    // 2.5 are exact either way.
    const Real Alpha = 1.25L, SX = 0.3L, SY = 2.5L;

    const Outcome RealRun =
        Run({"stats", "real.txt", "--alpha", "1.25", "--sx", "0.3", "--sy", "2.5", "--format", "json", "--exact"});
    ASSERT_EQ(RealRun.Code, 0) << RealRun.Err;
    Real XY, XX, YY;
    const Real DistExpected = DistCorr(N, 1, 1, S->XRe, S->YRe);
    const Real SimExpected = SimCorr(N, 1, 1, Alpha, SX, SY, S->XRe, S->YRe, XY, XX, YY);
    // Ties the two library routes together first. If this fails, the comparisons with the tool's
    // output below say little about the tool.
    EXPECT_EQ(DistExpected, Engine(StatisticsPath::Fast).DistCorr(ViewOf(N, 1, S->XRe), ViewOf(N, 1, S->YRe)).R);
    EXPECT_EQ(JsonReal(RealRun.Out, "exact", "distCorr"), DistExpected);
    // The decimal text must lead back to the same 80-bit value as the hexadecimal one, so nothing
    // is lost by reading "results" instead of "exact".
    EXPECT_EQ(JsonReal(RealRun.Out, "results", "distCorr"), DistExpected);
    EXPECT_EQ(JsonMember(RealRun.Out, "exact", "simCorr"), HexString(SimExpected));
    EXPECT_EQ(JsonMember(RealRun.Out, "results", "simCorr"), DecimalString(SimExpected));
    EXPECT_EQ(JsonMember(RealRun.Out, "inputs", "sx"), DecimalString(SX));

    const Outcome ComplexRun = Run({"stats", "complex.txt", "--complex", "--alpha", "1.25", "--sx", "0.3", "--sy",
                                    "2.5", "--format", "json", "--exact"});
    ASSERT_EQ(ComplexRun.Code, 0) << ComplexRun.Err;
    Real Tot, Re, Im, Covar;
    // SimCoh below writes into the same Tot, Re and Im, so the distance results have to be
    // compared before it is called.
    DistCoh(N, 1, 1, S->XRe, S->XIm, S->YRe, S->YIm, Tot, Re, Im);
    EXPECT_EQ(JsonReal(ComplexRun.Out, "exact", "distCohTot"), Tot);
    EXPECT_EQ(JsonReal(ComplexRun.Out, "exact", "distCohRe"), Re);
    EXPECT_EQ(JsonReal(ComplexRun.Out, "exact", "distCohIm"), Im);
    SimCoh(N, 1, 1, Alpha, SX, SY, S->XRe, S->XIm, S->YRe, S->YIm, Tot, Re, Im, Covar);
    EXPECT_EQ(JsonReal(ComplexRun.Out, "exact", "simCohTot"), Tot);
    EXPECT_EQ(JsonReal(ComplexRun.Out, "exact", "simCohRe"), Re);
    EXPECT_EQ(JsonReal(ComplexRun.Out, "exact", "simCohIm"), Im);

    // Without --format json the numbers appear as the library's display text, and the output must
    // consist of these two lines and nothing else.
    const Outcome Text = Run({"stats", "real.txt", "--alpha", "1.25", "--sx", "0.3", "--sy", "2.5"});
    EXPECT_EQ(Text.Out, "distCorr: " + RealToStr(DistExpected, ".") + "\nsimCorr: " + RealToStr(SimExpected, ".") +
                            "\n");
}

// The value of Name in text output ("distCorr: 0.5" lines).
std::string TextValue(const std::string& Out, const std::string& Name) {
    // Takes the first match, so Name must not be the tail of a longer name printed earlier.
    // Capital letters prevent that here: "evaluations" does not match in "covarianceEvaluations:
    // 17", nor "distCorr" in "bcDistCorr: 0.5".
    const size_t At = Out.find(Name + ": ");
    if (At == std::string::npos) return "";
    const size_t Start = At + Name.size() + 2;
    return Out.substr(Start, Out.find('\n', Start) - Start);
}

// Ctrl-C during a long fit ends the tool cleanly: the shell's code for an
// interruption, a message, nothing on standard output.
TEST_F(CliTest, CtrlCStopsCleanly) {
    // The delay gives the tool time to start and set its handler, while the fit has to last longer
    // than that. Exit code 130 is 128 plus 2, the number of SIGINT.
    const Outcome Stopped = Run({"run", "xshape", "--fit", "--no-file"}, {}, std::chrono::milliseconds(1500));
    EXPECT_EQ(Stopped.Code, 130);
    EXPECT_EQ(Stopped.Out, "");
    EXPECT_EQ(Stopped.Err, "parvelin-cli: interrupted\n");
}

TEST_F(CliTest, EverySeededRunRepeatsItsFileAndNumbers) {
    fs::create_directories(Dir / "a");
    fs::create_directories(Dir / "b");
    // Runs through the whole RunTable, so a shape added there is tested without a change here. The
    // two runs work in separate directories, as they write a file of the same name.
    for (int Shape = 0; Shape < RunCount; ++Shape) {
        const std::vector<std::string> Args = {"run", RunTable[Shape].Name, "--seed", "11", "--noise", "0.05",
                                               "--format", "json", "--exact"};
        const Outcome First = Run(Args, Dir / "a");
        const Outcome Second = Run(Args, Dir / "b");
        const std::string File = RunTable[Shape].FileName;
        ASSERT_EQ(First.Code, 0) << File << First.Err;
        EXPECT_EQ(First.Out, Second.Out) << File;
        EXPECT_EQ(Contents(Dir / "a" / File), Contents(Dir / "b" / File)) << File;
        // A line takes 16 bytes per column and 2 more: 34 for two columns, 50 for three and 66 for
        // the four of a complex shape. A line shape of 1000 rows thus gives 34000 bytes.
        EXPECT_EQ(fs::file_size(Dir / "a" / File), static_cast<uintmax_t>(RunTable[Shape].N) * (RunTable[Shape].Complex() ? 66 : RunTable[Shape].Q == 2 ? 50 : 34));
    }
}

// The window's run of a shape, with its fields at their initial texts: the
// same run on the same engine, writing into Dir.
RunResult WindowRun(RunId Id, bool Maximize, const fs::path& Dir) {
    RunInputs Inputs;
    // The other inputs keep their defaults, which stand for the window's initial fields. The quiet
    // observer takes the place of the window's own.
    Inputs.FitScales = Maximize;
    Inputs.OutputFolder = Dir.string();
    Engine E;
    RunObserver Quiet;
    return RunExperiment(RunRowOf(Id), Inputs, E, Quiet);
}

// One real and one complex shape, with and without the fit. No seed is needed, as a run without
// noise draws nothing at random that could differ between the two.
TEST_F(CliTest, NoiseFreeRunsShowWhatTheWindowShows) {
    fs::create_directories(Dir / "window");
    for (const RunId Id : {RunId::Line, RunId::CmplxLin}) {
        for (const bool Fit : {false, true}) {
            const char* Shape = RunRowOf(Id).Name;
            const RunResult Window = WindowRun(Id, Fit, Dir / "window");
            std::vector<std::string> Args = {"run", Shape};
            if (Fit) Args.push_back("--fit");
            const Outcome Tool = Run(Args);
            ASSERT_EQ(Tool.Code, 0) << Tool.Err;
            // The fit adds two readings to either kind: 2 become 4 for the real line and 6 become
            // 8 for the complex one. Checking the number first keeps the loop below from passing
            // over an incomplete list.
            ASSERT_EQ(Window.Results.size(), Fit ? (Id == RunId::Line ? 4u : 8u) : (Id == RunId::Line ? 2u : 6u));
            for (const Reading& R : Window.Results)
                EXPECT_EQ(TextValue(Tool.Out, QuantityName(R.What)), RealToStr(R.Value, "."))
                    << Shape << " " << QuantityName(R.What);
            const std::string File = RunRowOf(Id).FileName;
            // Compares bytes and not just numbers, so the layout of the file has to agree as well.
            // The tool writes into Dir itself, the window's run into a folder below it.
            EXPECT_EQ(Contents(Dir / File), Contents(Dir / "window" / File)) << File;
        }
    }
}

// A sample file keeps seven significant digits: each value moves by at most
// 5e-7 of itself. The measures are ratios of averages of smooth functions of
// the values, so the worst case moves them by a few times that; independent
// roundings mostly cancel (a few 1e-9 is typical). A wrong column, scale or
// row moves them by orders of magnitude more.
TEST_F(CliTest, StatsOnARunsFileAgreesWithTheRunToTheFilesRounding) {
    // Layout holds the options that tell stats how the columns of the shape's file are divided;
    // Names lists the results that both commands report for it.
    struct Case {
        const char* Shape;
        std::vector<std::string> Layout;
        std::vector<std::string> Names;
    };
    const Case Cases[] = {
        {"sine", {}, {"distCorr", "simCorr"}},
        {"paraboloid", {"--q", "2"}, {"distCorr", "simCorr"}},
        {"cmplx-sqrt", {"--complex"}, {"distCohTot", "distCohRe", "distCohIm", "simCohTot", "simCohRe", "simCohIm"}},
    };
    for (const Case& C : Cases) {
        const Outcome Ran = Run({"run", C.Shape, "--seed", "4", "--noise", "0.2", "--format", "json"});
        ASSERT_EQ(Ran.Code, 0) << Ran.Err;
        // The name of the file comes from the run's own output, from its "file" member at the top
        // level, so the test also shows that this name can be passed straight on.
        std::vector<std::string> Args = {"stats", JsonMember(Ran.Out, "", "file"), "--format", "json"};
        Args.insert(Args.end(), C.Layout.begin(), C.Layout.end());
        const Outcome Stats = Run(Args);
        ASSERT_EQ(Stats.Code, 0) << Stats.Err;
        for (const std::string& Name : C.Names) {
            const Real FromRun = JsonReal(Ran.Out, "results", Name);
            const Real FromFile = JsonReal(Stats.Out, "results", Name);
            // The tolerance is four times the relative rounding of 5e-7, in keeping with the
            // estimate above for values of size about 1.
            EXPECT_NEAR(static_cast<double>(FromFile), static_cast<double>(FromRun), 2e-6) << C.Shape << " " << Name;
            // Equal results would mean that the command did not work from the rounded file at all,
            // and the comparison above would prove nothing.
            EXPECT_NE(FromFile, FromRun) << C.Shape << " " << Name << ": the file's rounding should show";
        }
    }
}

// The fit of the window's runs on small samples whose fitted values are known.
TEST_F(CliTest, StatsFitsTheScalesAsTheWindowDoes) {
    // The expected values are kept as text because the number of digits written sets the tolerance
    // of the comparison.
    struct Case {
        std::string Table;
        std::vector<std::string> Options;
        std::vector<std::pair<std::string, std::string>> Expected;  // name, value to the digits given
    };
    // The numbers hang together. The scales are powers of e: e^3.25 = 25.7903 for the first table
    // and e^0.875 = 2.39888 for the second. The complex shares add up to the total, -0.0858699 +
    // 1.0858580 = 0.9999881. In the third case the evaluations are 17 + 5 = 22.
    const Case Cases[] = {
        {"0 0\n1 1\n2 4\n3 9\n",
         {},
         {{"sx", "25.79033992"}, {"sy", "5928.342844"}, {"simCorr", "0.8786536923"}, {"logSx", "3.25"},
          {"logSy", "8.6875"}}},
        // Y = (0.5 - i) X; the shares are those at the fitted scales.
        {"0 0 0 0\n1 0 0.5 -1\n0 2 2 1\n1 1 1.5 -0.5\n",
         {"--complex"},
         {{"sx", "2.398875294"}, {"sy", "3.080216849"}, {"simCohTot", "0.9999880791"},
          {"simCohRe", "-0.08586993278"}, {"simCohIm", "1.085858012"}, {"logSx", "0.875"}, {"logSy", "1.125"},
          {"correlationEvaluations", "5"}}},
        // Every objective is 0 everywhere: the fewest evaluations, scales 1.
        {"2 0\n2 1\n2 4\n2 9\n",
         {},
         {{"sx", "1"}, {"sy", "1"}, {"simCorr", "0"}, {"covarianceEvaluations", "17"},
          {"correlationEvaluations", "5"}, {"evaluations", "22"}}},
    };
    for (const Case& C : Cases) {
        WriteFile(Dir / "t.txt", C.Table);
        std::vector<std::string> Args = {"stats", "t.txt", "--fit"};
        Args.insert(Args.end(), C.Options.begin(), C.Options.end());
        const Outcome Result = Run(Args);
        ASSERT_EQ(Result.Code, 0) << Result.Err;
        for (const auto& [Name, Digits] : C.Expected) {
            // Allows half a unit of the last digit written: "25.79033992" has eight decimals and
            // must agree within 5e-9, "3.25" within 0.005. A whole number such as "22" gets 0.5,
            // which no other count can meet.
            const size_t Point = Digits.find('.');
            const int Decimals = Point == std::string::npos ? 0 : static_cast<int>(Digits.size() - Point - 1);
            EXPECT_NEAR(std::stod(TextValue(Result.Out, Name)), std::stod(Digits), 0.5 * std::pow(10.0, -Decimals))
                << Name << " in\n" << Result.Out;
        }
    }
}

TEST_F(CliTest, RunOptionsAreCheckedBeforeAnythingIsWritten) {
    // The case with --dir .stdout makes use of the capture file that Run keeps in Dir: it exists
    // while the tool runs and is a regular file, so a path below it fails with "Not a directory".
    const BadInput Cases[] = {
        {{"run"}, "", 2, "parvelin-cli: missing SHAPE"},
        {{"run", "spiral"}, "", 2, "parvelin-cli: unknown shape \"spiral\""},
        {{"run", "line", "--sx", "abc"}, "", 2, "parvelin-cli: --sx: \"abc\" is an invalid float"},
        {{"run", "cmplx-log", "--fit", "--im", "1,5"}, "", 2, "parvelin-cli: --im: \"1,5\" is an invalid float"},
        {{"run", "box", "--seed", "x"}, "", 2,
         "parvelin-cli: --seed: \"x\" is not a whole number from 0 to 4294967295"},
        {{"run", "line", "--dir", "nowhere"}, "", 1,
         "parvelin-cli: cannot write nowhere/Line.txt: No such file or directory"},
        {{"run", "circle", "--dir", ".stdout"}, "", 1, "parvelin-cli: cannot write .stdout/Circle.txt: Not a directory"},
        {{"run", "line", "--plot", "line.jpg"}, "", 2, "parvelin-cli: --plot: \"line.jpg\" must end in .png or .svg"},
        {{"run", "line", "--plot", "p.png", "--plot-size", "800*600"}, "", 2,
         "parvelin-cli: --plot-size: \"800*600\" is not WIDTHxHEIGHT with each side from 200 to 5000"},
        {{"run", "line", "--plot", "p.svg", "--plot-size", "199x600"}, "", 2,
         "parvelin-cli: --plot-size: \"199x600\" is not WIDTHxHEIGHT with each side from 200 to 5000"},
        {{"run", "line", "--plot-size", "800x600"}, "", 2, "parvelin-cli: --plot-size needs --plot"},
        {{"run", "line", "--plot", "nowhere/p.png"}, "", 1,
         "parvelin-cli: cannot write nowhere/p.png: No such file or directory"},
        {{"run", "line", "--permutations", "0"}, "", 2, "parvelin-cli: --permutations: \"0" + NotACount},
        {{"run", "line", "--permutations", "1000001"}, "", 2, "parvelin-cli: --permutations: \"1000001" + NotACount},
        {{"run", "box", "--permutations", "-5"}, "", 2, "parvelin-cli: --permutations: \"-5" + NotACount},
        {{"run", "line", "--fit", "--sx", "2"}, "", 2,
         "parvelin-cli: --fit finds the scales itself; it excludes --sx and --sy"},
    };
    for (const BadInput& Case : Cases) {
        const Outcome Result = Run(Case.Args);
        EXPECT_EQ(Result.Code, Case.Code) << Case.Message;
        EXPECT_EQ(Result.Err.substr(0, Result.Err.find('\n')), Case.Message);
        EXPECT_EQ(Result.Out, "") << Case.Message;
        // Holds for the cases that fail at writing too: nothing may be left behind, not even a
        // temporary file. Run has removed its own capture files by now.
        EXPECT_TRUE(Files().empty()) << Case.Message;
    }
}

// PNG stores its whole numbers with the highest byte first: 00 00 01 2C gives 1 × 256 + 44 = 300.
// The detour through unsigned char keeps bytes from 0x80 on from being widened as negative
// numbers.
std::uint32_t BigEndian(const std::string& Bytes, std::size_t At) {
    std::uint32_t Value = 0;
    for (std::size_t I = At; I < At + 4; ++I) Value = Value << 8 | static_cast<unsigned char>(Bytes[I]);
    return Value;
}

// The tests run without a display: the tool draws offscreen, and prints
// what it prints without a plot.
TEST_F(CliTest, PlotsTheSampleAndChangesNothingElse) {
    // The seed makes the run with a plot and the one without draw the same noise, so their outputs
    // can be compared as text.
    const std::vector<std::string> Args = {"run", "paraboloid", "--seed", "5", "--noise", "0.1", "--no-file"};
    std::vector<std::string> Plotted = Args;
    Plotted.insert(Plotted.end(), {"--plot", "p.png", "--plot-size", "300x240"});
    const Outcome Png = Run(Plotted);
    ASSERT_EQ(Png.Code, 0) << Png.Err;
    EXPECT_EQ(Png.Err, "");
    EXPECT_EQ(Png.Out, Run(Args).Out);
    const std::string Image = Contents(Dir / "p.png");
    // Makes sure of the bytes looked at below: the signature fills 0 to 7, the header chunk's
    // length and type fill 8 to 15, the width follows at 16 and the height at 20.
    ASSERT_GE(Image.size(), 24u);
    EXPECT_EQ(Image.substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(BigEndian(Image, 16), 300u);
    EXPECT_EQ(BigEndian(Image, 20), 240u);

    WriteFile(Dir / "t.txt", "0 0 0 0\n1 0 0.5 -1\n0 2 2 1\n1 1 1.5 -0.5\n");
    const Outcome Svg = Run({"stats", "t.txt", "--complex", "--plot", "s.svg"});
    ASSERT_EQ(Svg.Code, 0) << Svg.Err;
    const std::string Drawing = Contents(Dir / "s.svg");
    // No --plot-size was given, so this is the default size. The name of the table must appear in
    // the drawing as text, not as outlines.
    EXPECT_NE(Drawing.find("viewBox=\"0 0 800 600\""), std::string::npos);
    EXPECT_NE(Drawing.find(">t.txt</text>"), std::string::npos);
    // The last seven characters are the closing tag and its line end, which shows that the drawing
    // was written to its end.
    EXPECT_EQ(Drawing.substr(Drawing.size() - 7), "</svg>\n");
}

// Cluster jobs inherit a desktop's QT_QPA_PLATFORM: whatever it names, even
// a platform that cannot start here, the plot is drawn offscreen.
TEST_F(CliTest, PlotsOffscreenWhateverThePlatformTheEnvironmentNames) {
    WriteFile(Dir / "t.txt", "0 0\n1 1\n2 4\n3 9\n");
    const char* const Saved = std::getenv("QT_QPA_PLATFORM");
    // Copied into a string of its own, because the pointer from getenv may no longer be valid once
    // setenv changes the variable.
    const std::string Previous = Saved ? Saved : "";
    for (const char* Platform : {"xcb", "wayland", "no-such-platform"}) {
        // Changes this process's environment, which the tool inherits when Run starts it.
        setenv("QT_QPA_PLATFORM", Platform, 1);
        const Outcome Result = Run({"stats", "t.txt", "--plot", "p.png"});
        EXPECT_EQ(Result.Code, 0) << Platform << ": " << Result.Err;
        EXPECT_EQ(Result.Err, "") << Platform;
        // The first byte of a PNG file is 0x89; the three letters follow it.
        EXPECT_EQ(Contents(Dir / "p.png").substr(1, 3), "PNG") << Platform;
        // Removed so that the next platform's check cannot be satisfied by this picture.
        fs::remove(Dir / "p.png");
    }
    // A variable that was not set before is taken away again rather than set to an empty string,
    // which a program could treat differently.
    if (Saved) {
        setenv("QT_QPA_PLATFORM", Previous.c_str(), 1);
    } else {
        unsetenv("QT_QPA_PLATFORM");
    }
}

// The plot is written only once the report is out: not when standard output
// fails, on any command that plots.
TEST_F(CliTest, NoPlotWhenTheReportCannotBeWritten) {
    WriteFile(Dir / "t.txt", "0 0\n1 1\n2 4\n3 9\n");
    // On Linux each write to this device fails as if the disk were full, while opening it
    // succeeds. The fault therefore shows only when the report is written, after the computation.
    Stdout = "/dev/full";
    const std::vector<std::string> Commands[] = {
        {"run", "line", "--no-file"},
        {"stats", "t.txt"},
        {"study", "line", "--noise", "0", "--reps", "2", "--permutations", "19", "--n", "10", "--seed", "1"}};
    // Taken by value so that the plot's options can be added to a copy.
    for (std::vector<std::string> Args : Commands) {
        Args.insert(Args.end(), {"--plot", "p.svg"});
        const Outcome Full = Run(Args);
        EXPECT_EQ(Full.Code, 1) << Args[0];
        EXPECT_EQ(Full.Err, "parvelin-cli: cannot write the output\n") << Args[0];
        // Only the input may remain: neither the plot nor a temporary file that was meant to
        // become it.
        EXPECT_EQ(Files(), std::vector<std::string>{"t.txt"}) << Args[0];
    }
}

// Several runs writing the same sample file at once: each replaces it
// whole, so it is always one run's file, never a splice of two.
TEST_F(CliTest, ConcurrentRunsReplaceTheSampleFileWhole) {
    const int Runs = 4;
    // What each seed gives when it runs alone. The file left by the simultaneous runs has to be
    // one of these four, byte for byte.
    std::vector<std::string> Expected;
    for (int S = 0; S < Runs; ++S) {
        const fs::path Own = Dir / ("seed" + std::to_string(S));
        fs::create_directories(Own);
        ASSERT_EQ(Run({"run", "xshape", "--seed", std::to_string(S), "--dir", Own.string()}).Code, 0);
        Expected.push_back(Contents(Own / "Xshape.txt"));
    }
    fs::create_directories(Dir / "same");
    // Which run finishes last is a matter of chance, so the race is repeated a few times.
    for (int Round = 0; Round < 3; ++Round) {
        std::vector<pid_t> Children;
        for (int S = 0; S < Runs; ++S) {
            // The tool is started here without Run, because Run waits for its child: all four have
            // to be under way before the first is waited for.
            std::vector<std::string> Words = {PARVELIN_CLI_PATH, "run", "xshape", "--seed", std::to_string(S),
                                              "--dir", (Dir / "same").string(), "--quiet"};
            std::vector<char*> Argv;
            for (std::string& Word : Words) Argv.push_back(Word.data());
            Argv.push_back(nullptr);
            posix_spawn_file_actions_t Actions;
            posix_spawn_file_actions_init(&Actions);
            posix_spawn_file_actions_addopen(&Actions, 1, "/dev/null", O_WRONLY, 0);
            pid_t Child = 0;
            // A child that could not be started is not entered in the list, so the loop below
            // waits for real processes only.
            if (posix_spawn(&Child, PARVELIN_CLI_PATH, &Actions, nullptr, Argv.data(), environ) == 0)
                Children.push_back(Child);
            posix_spawn_file_actions_destroy(&Actions);
        }
        for (const pid_t Child : Children) {
            int Status = 0;
            // The file may be looked at only when the last writer has ended; before that its
            // content could still change.
            waitpid(Child, &Status, 0);
            EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0);
        }
        const std::string Final = Contents(Dir / "same" / "Xshape.txt");
        // A mixture of two runs would match none of the files written singly. Which of them it
        // matches is left open.
        EXPECT_NE(std::find(Expected.begin(), Expected.end(), Final), Expected.end()) << "round " << Round;
        // One entry in the folder means that no run left a temporary file next to the finished
        // one.
        EXPECT_EQ(std::distance(fs::directory_iterator(Dir / "same"), fs::directory_iterator()), 1);
    }
}

// A sample file path that is a folder, and memory that runs out, are said
// in words the user can act on.
TEST_F(CliTest, AFolderInTheSampleFilesPlaceAndTooLittleMemoryAreNamed) {
    // A directory takes the name that the line shape gives its sample file, so the file cannot be
    // put in place.
    fs::create_directories(Dir / "Line.txt");
    const Outcome Folder = Run({"run", "line"});
    EXPECT_EQ(Folder.Code, 1);
    EXPECT_EQ(Folder.Err, "parvelin-cli: cannot write Line.txt: it is a directory\n");

#if defined(__SANITIZE_ADDRESS__)
    // The address sanitizer's shadow memory needs far more address space
    // than the limit below leaves, so the sanitized tool could not start.
    GTEST_SKIP() << "an address-space limit and the address sanitizer exclude each other";
#endif
    std::string Rows;
    // With exactly 4000 rows the table is still within the limit of a test with stored matrices,
    // so the refusal has to come from the memory and not from the number of rows.
    for (int I = 0; I < 4000; ++I) Rows += std::to_string(I % 17) + " " + std::to_string(I % 13) + "\n";
    WriteFile(Dir / "t.txt", Rows);
    rlimit Saved{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &Saved), 0);
    rlimit Limited = Saved;
    // 300 MiB for the whole address space. At 16 bytes a value one 4000 × 4000 matrix takes 256
    // MB, so the two needed cannot fit. Only the soft limit is lowered, which lets the test raise
    // it again.
    Limited.rlim_cur = 300u << 20;
    ASSERT_EQ(setrlimit(RLIMIT_AS, &Limited), 0);
    // The similarity measure's test keeps two N×N matrices (the distance
    // measure's of one coordinate a side needs no matrix at all).
    const Outcome Memory = Run({"stats", "t.txt", "--permutations", "9", "--measure", "similarity"});
    // The limit applies to this test process as well, and the tool inherited it from there. It is
    // lifted before anything else, so that the checks below do not run short of memory themselves.
    ASSERT_EQ(setrlimit(RLIMIT_AS, &Saved), 0);
    EXPECT_EQ(Memory.Code, 1);
    EXPECT_EQ(Memory.Out, "");
    // The expected text is 27 characters long; what the tool says after it is left free.
    EXPECT_EQ(Memory.Err.substr(0, 27), "parvelin-cli: out of memory") << Memory.Err;
}

// As in the window, a computation error comes after the sample file.
TEST_F(CliTest, AComputationErrorOfARunKeepsItsFileAndPrintsNothing) {
    // A scale of 0 is a valid number for the option parser and fails only in the similarity
    // measure, when the sample has already been written.
    const Outcome Result = Run({"run", "line", "--sx", "0"});
    EXPECT_EQ(Result.Code, 1);
    EXPECT_EQ(Result.Err, "parvelin-cli: Division by zero\n");
    EXPECT_EQ(Result.Out, "");
    // The complete file: 1000 lines of 34 bytes.
    EXPECT_EQ(fs::file_size(Dir / "Line.txt"), 34000u);
}

// A file name in another encoding than UTF-8 still gives JSON that parses.
TEST_F(CliTest, FileNamesThatAreNoUtf8AreReplacedInJson) {
    // Neither byte can occur in UTF-8. Each is replaced on its own, so two replacement characters
    // are expected in the JSON text, written as escapes.
    const std::string Name = "\xff\xfe.txt";
    WriteFile(Dir / Name, "1 2\n2 1\n3 5\n4 4\n");
    const Outcome Result = Run({"stats", Name, "--format", "json"});
    ASSERT_EQ(Result.Code, 0) << Result.Err;
    EXPECT_NE(Result.Out.find("\"file\": \"\\ufffd\\ufffd.txt\","), std::string::npos) << Result.Out;
}

// The directory reaches the system as it is: no shell sees it.
TEST_F(CliTest, TheSampleFileGoesIntoTheDirectoryOrNowhere) {
    // A shell would run the command in the parentheses, end the word at the semicolon and expand
    // the star. As a plain directory name these are ordinary characters.
    const std::string Odd = "$(touch pwned); 'q\" *";
    fs::create_directories(Dir / Odd);
    const Outcome Into = Run({"run", "cmplx-quad", "--dir", Odd, "--format", "json"});
    ASSERT_EQ(Into.Code, 0) << Into.Err;
    // 900 lines of 66 bytes, the length of a line with four columns.
    EXPECT_EQ(fs::file_size(Dir / Odd / "CmplxQuad.txt"), 59400u);
    // In JSON only the double quote of the name needs a backslash; the rest stands as it was
    // given.
    EXPECT_NE(Into.Out.find("\"file\": \"$(touch pwned); 'q\\\" */CmplxQuad.txt\""), std::string::npos) << Into.Out;
    // This file would exist if a shell had carried out the command hidden in the name.
    EXPECT_FALSE(fs::exists(Dir / "pwned"));

    const Outcome Nowhere = Run({"run", "cmplx-quad", "--no-file", "--format", "json"});
    ASSERT_EQ(Nowhere.Code, 0) << Nowhere.Err;
    EXPECT_EQ(Nowhere.Out.find("\"file\""), std::string::npos);
    // With --no-file nothing was added: the directory made by the test is still the only entry.
    EXPECT_EQ(Files(), std::vector<std::string>{Odd});
    // The two runs have no noise, so leaving out the file must not change a single digit of the
    // result.
    EXPECT_EQ(JsonMember(Nowhere.Out, "results", "distCohTot"), JsonMember(Into.Out, "results", "distCohTot"));
}

}  // namespace
}  // namespace parvelin

namespace parvelin {
namespace {

// Beyond 2000 rows the tool takes the large-sample paths and says so; they
// agree with the exact evaluation of the same cells to 13 digits, on a
// dependent and an independent sample, real and complex.
TEST_F(CliTest, LargeTablesTakeTheLargeSamplePathsAndAgreeWithTheExactOnes) {
    // Just above the 2000 rows at which the tool changes its method, and small enough for the
    // exact evaluation to stay quick.
    const int N = 2300;
    std::mt19937_64 Draw(3);
    std::normal_distribution<double> Normal;
    SampleMatrix X(N, 1), Y(N, 1), Z(N, 1), XIm(N, 1), YIm(N, 1);
    std::ostringstream Table;
    for (int I = 1; I <= N; ++I) {
        X(I, 1) = Normal(Draw);
        // Y follows from X with noise added, Z below is drawn on its own. The first serves as the
        // dependent sample, the second as the independent one.
        Y(I, 1) = X(I, 1) * X(I, 1) + Normal(Draw);
        Z(I, 1) = Normal(Draw);
        XIm(I, 1) = Normal(Draw);
        YIm(I, 1) = X(I, 1) - XIm(I, 1);
        // Hexadecimal cells carry the 80-bit values without rounding, so a difference between the
        // results comes from the method of computing and not from the text.
        Table << HexString(X(I, 1)) << ' ' << HexString(Y(I, 1)) << ' ' << HexString(Z(I, 1)) << ' '
              << HexString(XIm(I, 1)) << ' ' << HexString(YIm(I, 1)) << '\n';
    }
    WriteFile(Dir / "large.txt", Table.str());
    Engine Exact(StatisticsPath::Reference);
    // The tolerance is relative to the reference value: a result of 0.01 must agree within 1e-15.
    // A negative reference is covered by its absolute value.
    const auto ExpectDigits = [](Real Ours, Real Reference, const char* What) {
        EXPECT_LE(std::fabs(Ours - Reference), 1e-13L * std::fabs(Reference)) << What;
    };

    // The table has five columns; without a choice of columns the first two, X and Y, are used.
    const Outcome Dependent = Run({"stats", "large.txt", "--format", "json"});
    ASSERT_EQ(Dependent.Code, 0) << Dependent.Err;
    // Without this check the test could pass on the exact path and say nothing about the
    // large-sample ones.
    EXPECT_NE(Dependent.Out.find(R"("method": {"distance": "sorted", "similarity": "streamed"})"), std::string::npos);
    ExpectDigits(JsonReal(Dependent.Out, "results", "distCorr"), Exact.DistCorr(X.View(), Y.View()).R, "distCorr");
    // The arguments 2, 1, 1 are alpha and the two scales that the tool uses when no option changes
    // them. The independent sample below passes 0.5 for --sx in the same place.
    ExpectDigits(JsonReal(Dependent.Out, "results", "simCorr"), Exact.SimCorr(X.View(), Y.View(), 2, 1, 1).R,
                 "simCorr");

    // Columns 1 and 3: independent normals, where the terms cancel most.
    std::ostringstream Independent;
    for (int I = 1; I <= N; ++I) Independent << HexString(X(I, 1)) << ' ' << HexString(Z(I, 1)) << '\n';
    WriteFile(Dir / "independent.txt", Independent.str());
    const Outcome Null = Run({"stats", "independent.txt", "--format", "json", "--sx", "0.5"});
    ASSERT_EQ(Null.Code, 0) << Null.Err;
    ExpectDigits(JsonReal(Null.Out, "results", "distCorr"), Exact.DistCorr(X.View(), Z.View()).R, "distCorr, null");
    ExpectDigits(JsonReal(Null.Out, "results", "simCorr"), Exact.SimCorr(X.View(), Z.View(), 2, 0.5L, 1).R,
                 "simCorr, null");

    // Columns 1, 4 as X = x + i·xIm and 2, 5 as Y.
    std::ostringstream Complex;
    // In a complex table the real and imaginary columns of X come first, then those of Y, which is
    // a different order from that of large.txt.
    for (int I = 1; I <= N; ++I)
        Complex << HexString(X(I, 1)) << ' ' << HexString(XIm(I, 1)) << ' ' << HexString(Y(I, 1)) << ' '
                << HexString(YIm(I, 1)) << '\n';
    WriteFile(Dir / "complex.txt", Complex.str());
    const Outcome Coherent = Run({"stats", "complex.txt", "--complex", "--format", "json"});
    ASSERT_EQ(Coherent.Code, 0) << Coherent.Err;
    // The views refer to the matrices above without being matrices themselves, so X, XIm, Y and
    // YIm have to live as long as they are used.
    const ComplexView ZX{X.View(), XIm.View()}, ZY{Y.View(), YIm.View()};
    const CoherenceResult D = Exact.DistCoh(ZX, ZY), S = Exact.SimCoh(ZX, ZY, 2, 1, 1);
    ExpectDigits(JsonReal(Coherent.Out, "results", "distCohTot"), D.Tot, "distCohTot");
    ExpectDigits(JsonReal(Coherent.Out, "results", "distCohRe"), D.Re, "distCohRe");
    ExpectDigits(JsonReal(Coherent.Out, "results", "simCohTot"), S.Tot, "simCohTot");
    ExpectDigits(JsonReal(Coherent.Out, "results", "simCohIm"), S.Im, "simCohIm");
}

// A million rows, read and measured for their distance correlation.
TEST_F(CliTest, AMillionRowsForTheDistanceMeasure) {
    std::mt19937_64 Draw(5);
    std::normal_distribution<double> Normal;
    {
        // The file belongs to the inner block: leaving it closes the file and writes out what is
        // still buffered, before the tool opens it.
        std::ofstream File(Dir / "million.txt");
        char Line[64];
        for (int I = 0; I < 1000000; ++I) {
            const double X = Normal(Draw);
            // Nine digits are plenty here, since the result is only held against a range. The line
            // fits its buffer easily: two such numbers take well under 64 characters.
            std::snprintf(Line, sizeof Line, "%.9g %.9g\n", X, X + Normal(Draw));
            File << Line;
        }
    }
    const Outcome Result = Run({"stats", "million.txt", "--measure", "distance", "--format", "json"});
    ASSERT_EQ(Result.Code, 0) << Result.Err;
    EXPECT_NE(Result.Out.find(R"("N": 1000000)"), std::string::npos);
    EXPECT_NE(Result.Out.find(R"("method": {"distance": "sorted"})"), std::string::npos);
    // The similarity measure was not asked for and must not appear, not even as an empty result.
    EXPECT_EQ(JsonMember(Result.Out, "results", "simCorr"), "");
    // Y = X + noise of the same variance: a correlation of 1/√2 between normals,
    // whose squared distance correlation is near 0.45.
    const Real DCorr = JsonReal(Result.Out, "results", "distCorr");
    EXPECT_GT(DCorr, 0.4L);
    EXPECT_LT(DCorr, 0.5L);
}

// Data in small units: the measure is 0 by the statistics' rule, a note
// says why and what to do, and --standardize gives the measure.
TEST_F(CliTest, AVarianceUnderTheThresholdIsExplained) {
    WriteFile(Dir / "small.txt", "0.001 0.002\n0.002 0.001\n0.003 0.004\n0.004 0.003\n0.0025 0.0035\n");
    // A result of 0 from the threshold is no error: the exit code is 0 and the explanation goes to
    // standard error, so the output stays usable for other programs.
    const Outcome Zero = Run({"stats", "small.txt"});
    ASSERT_EQ(Zero.Code, 0) << Zero.Err;
    EXPECT_EQ(TextValue(Zero.Out, "distCorr"), "0");
    EXPECT_NE(Zero.Err.find("parvelin-cli: note: distCorr is 0 because the distance variance of X, "), std::string::npos)
        << Zero.Err;
    EXPECT_NE(Zero.Err.find("note: distCorr is 0 because the distance variance of Y"), std::string::npos);
    EXPECT_NE(Zero.Err.find("--standardize"), std::string::npos);
    const Outcome Standardized = Run({"stats", "small.txt", "--standardize"});
    ASSERT_EQ(Standardized.Code, 0) << Standardized.Err;
    // The same table has a measure other than 0 once the units are removed, and with the cause
    // gone the notes have to go too.
    EXPECT_NE(TextValue(Standardized.Out, "distCorr"), "0");
    EXPECT_EQ(Standardized.Err, "");
    // A constant column is not a matter of units: no note.
    WriteFile(Dir / "constant.txt", "1 0.001\n1 0.002\n1 0.004\n");
    // Only a note about X is ruled out, because X is the constant column. Y is in small units, so
    // a note about it would be justified.
    EXPECT_EQ(Run({"stats", "constant.txt", "--measure", "distance"}).Err.find("variance of X"), std::string::npos);
}

// Where the units are not the cause, the note says what is, and it never
// proposes --standardize to a sample that was standardized.
TEST_F(CliTest, AVarianceNoteSaysWhatIsTrue) {
    // An ordinary sample of four rows. In the cases that use it the options alone bring the
    // variance down to 0.
    const std::string Four = "1 2\n3 4\n5 1\n2 3\n";
    // The second table holds values such as 2e308, which is beyond the range of a double but not
    // of the 80-bit numbers the tool works with, so the cells are read as finite.
    const struct {
        std::string Table;
        std::vector<std::string> Options;
        std::string Said;
    } Cases[] = {
        {"1 2\n3 4\n", {}, "nothing to compare with fewer than 4 observations"},
        {"1e308 2e308\n3e307 4e308\n5e308 1e308\n2e308 3e308\n", {}, "nearly every similarity is 0; a larger --sx"},
        {Four, {"--alpha", "0"}, "with --alpha 0 every pair"},
        {Four, {"--alpha", "0", "--standardize"}, "with --alpha 0 every pair"},
        {Four, {"--standardize", "--sx", "1e9"}, "every similarity is nearly 1; a smaller --sx or --fit"},
    };
    for (const auto& Case : Cases) {
        WriteFile(Dir / "t.txt", Case.Table);
        std::vector<std::string> Args = {"stats", "t.txt", "--measure", "similarity"};
        Args.insert(Args.end(), Case.Options.begin(), Case.Options.end());
        const Outcome Result = Run(Args);
        ASSERT_EQ(Result.Code, 0) << Result.Err;
        EXPECT_NE(Result.Err.find(Case.Said), std::string::npos) << Result.Err;
        // This is the explanation that fits small units. It would be wrong for each of the tables
        // above.
        EXPECT_EQ(Result.Err.find("units are probably too small"), std::string::npos) << Result.Err;
    }
}

// The bias-corrected and the partial measure say why they are 0 too:
// distances that the U-centring removes at any units (X all 0 but one row),
// for which it proposes nothing; coordinates in units so far apart that the
// largest hide the rest, which --standardize lifts; or, for the partial
// measure, a Z that explains X entirely. Small units are no cause: their
// guard is relative to the side's mean distance.
TEST_F(CliTest, AZeroOfTheUCentredMeasuresIsExplained) {
    // The first table has small units only and is the one that must bring no note. The other three
    // each stand for one cause: distances removed by the centring, coordinates of very different
    // size, and a Z equal to X.
    const std::string Small = "0.001 0.002 0.003\n0.002 0.001 0.001\n0.003 0.004 0.002\n0.004 0.003 0.004\n"
                              "0.0025 0.0035 0.005\n";
    const std::string Outlier = "0 1 1\n0 2 3\n0 3 2\n1 4 5\n0 5 4\n0 2 1\n";
    const std::string Apart = "0 0.001 1\n0 0.002 3\n0 0.003 2\n1000 0.004 5\n0 0.005 4\n0 0.002 1\n";
    const std::string ZIsX = "1 1 1\n2 3 2\n3 2 3\n4 5 4\n5 4 5\n";
    const std::vector<std::string> Bc = {"--measure", "bias-corrected"};
    // Column 3 plays the part of Z, which is why the tables have three columns even though the
    // bias-corrected cases use fewer by default.
    const std::vector<std::string> Partial = {"--x", "1", "--y", "2", "--given", "3", "--measure", "partial"};
    const std::string Removed = "although X is not constant: its distances are nearly sums of one length per "
                                "observation (as when all its observations but one are equal), which the "
                                "U-centring removes whatever the units";
    const struct {
        std::string Table;
        std::vector<std::string> Options;
        std::string Said;
        // True for the one cause that dividing by the standard deviation can remove; for the
        // others such advice would lead nowhere.
        bool ProposesStandardize;
    } Cases[] = {
        {Outlier, Bc, "note: bcDistCorr is 0 because the bias-corrected distance variance of X, ", false},
        {Outlier, Bc, " (0.00001 times the square of its mean distance), although X is not constant", false},
        {Outlier, Bc, Removed, false},
        {Apart, {"--x", "1,2", "--y", "3", "--measure", "bias-corrected"},
         "although X is not constant: its coordinates' units lie so far apart that the largest hide the rest; "
         "--standardize divides each coordinate by its standard deviation first",
         true},
        {Outlier, Partial, Removed, false},
        {ZIsX, Partial,
         "parvelin-cli: note: partialDistCorr is 0 by its definition: Z explains X entirely (R*xz = 1), so the "
         "denominator (1 − R*xz²)(1 − R*yz²) vanishes\n",
         false},
    };
    // Each table is tried as it is and standardized. Five of the six cases must say the same in
    // both, and the one with units far apart must fall silent in the second.
    for (const auto& Case : Cases)
        for (const bool Standardize : {false, true}) {
            WriteFile(Dir / "t.txt", Case.Table);
            std::vector<std::string> Args = {"stats", "t.txt"};
            Args.insert(Args.end(), Case.Options.begin(), Case.Options.end());
            if (Standardize) Args.push_back("--standardize");
            const Outcome Result = Run(Args);
            ASSERT_EQ(Result.Code, 0) << Result.Err;
            // Standardized, units far apart are no cause any more.
            if (Standardize && Case.ProposesStandardize) {
                EXPECT_EQ(Result.Err, "") << Case.Said;
                continue;
            }
            EXPECT_NE(Result.Err.find(Case.Said), std::string::npos) << Result.Err;
            // One comparison covers both directions: the option has to be named where it helps and
            // has not been used yet, and must not be named anywhere else.
            EXPECT_EQ(Result.Err.find("--standardize") != std::string::npos, Case.ProposesStandardize && !Standardize)
                << Result.Err;
        }
    for (const std::vector<std::string>& Measure : {Bc, Partial}) {
        WriteFile(Dir / "t.txt", Small);
        std::vector<std::string> Args = {"stats", "t.txt"};
        Args.insert(Args.end(), Measure.begin(), Measure.end());
        const Outcome Result = Run(Args);
        ASSERT_EQ(Result.Code, 0) << Result.Err;
        EXPECT_EQ(Result.Err, "");
        // The capital D makes the text fit "bcDistCorr" and "partialDistCorr" alike. The decimal
        // point rules out a plain 0, which is printed without one.
        EXPECT_NE(Result.Out.find("DistCorr: 0."), std::string::npos) << Result.Out;
    }
}

// Every printed measure gets a p-value; the seed the tool reports repeats
// them; a line whose Y is X gives the smallest p-value, 1 / (K + 1).
TEST_F(CliTest, PermutationTestsReportAPValuePerMeasureAndRepeatFromTheirSeed) {
    std::ostringstream Complex;
    // Sine and cosine at unrelated frequencies give a fixed sample without a random generator. The
    // cells are rounded by the stream, which does no harm, as the tool is compared only with
    // itself.
    for (int I = 1; I <= 60; ++I)
        Complex << std::sin(I * 1.3) << " " << std::cos(I * 0.7) << " " << std::sin(I * 2.9) << " "
                << std::cos(I * 5.1) << "\n";
    WriteFile(Dir / "c.txt", Complex.str());
    // No --seed is given, so the tool chooses one and has to report it; the second run proves that
    // the number reported is the one used.
    const Outcome First = Run({"stats", "c.txt", "--complex", "--permutations", "199", "--format", "json"});
    ASSERT_EQ(First.Code, 0) << First.Err;
    EXPECT_NE(First.Out.find("\"permutations\": 199,"), std::string::npos) << First.Out;
    const size_t SeedAt = First.Out.find("\"permutationSeed\": ");
    ASSERT_NE(SeedAt, std::string::npos);
    // The seed stands in the output as a bare number, which JsonMember does not find. The key with
    // its quotes, colon and space is 19 characters long, and the number ends at the next comma.
    const std::string Seed = First.Out.substr(SeedAt + 19, First.Out.find(',', SeedAt) - SeedAt - 19);
    const Outcome Again =
        Run({"stats", "c.txt", "--complex", "--permutations", "199", "--format", "json", "--seed", Seed});
    ASSERT_EQ(Again.Code, 0) << Again.Err;
    EXPECT_EQ(Again.Out, First.Out);
    for (const char* Name : {"distCohTot", "distCohRe", "distCohIm", "simCohTot", "simCohRe", "simCohIm"}) {
        // With 199 permutations a p-value is (count + 1) / 200. Multiplied by 200 it has to be a
        // whole number from 1, where no permutation reached the observed value, to 200, where each
        // one did.
        const Real P = JsonReal(First.Out, "pValues", Name) * 200;
        EXPECT_NEAR(P, std::round(P), 1e-15L) << Name;
        EXPECT_GE(P, 1) << Name;
        EXPECT_LE(P, 200) << Name;
    }

    const Outcome Line = Run({"run", "line", "--no-file", "--seed", "5", "--permutations", "99"});
    ASSERT_EQ(Line.Code, 0) << Line.Err;
    // With 99 permutations and none that reaches the observed value, the p-value is (0 + 1) / (99
    // + 1) = 0.01.
    EXPECT_EQ(Line.Out, "distCorr: 1\nsimCorr: 1\ndistCorrPValue: 0.01\nsimCorrPValue: 0.01\n");
    // In JSON the count is exact and the p-value the shortest decimal that
    // reads back to it.
    const Outcome Json =
        Run({"run", "line", "--no-file", "--seed", "5", "--permutations", "99", "--format", "json"});
    EXPECT_NE(Json.Out.find("\"permutedAtLeastObserved\": {\n    \"distCorr\": 0,\n    \"simCorr\": 0\n  },\n"
                            "  \"pValues\": {\n    \"distCorr\": \"0.01\",\n    \"simCorr\": \"0.01\"\n  }"),
              std::string::npos)
        << Json.Out;
    // Without --complex the same file is read by its first two columns. Only the measure asked for
    // may have a p-value.
    const Outcome Distance =
        Run({"stats", "c.txt", "--measure", "distance", "--permutations", "9", "--seed", "1", "--format", "json"});
    EXPECT_NE(Distance.Out.find("\"pValues\": {\n    \"distCorr\": \""), std::string::npos) << Distance.Out;
    EXPECT_EQ(JsonMember(Distance.Out, "pValues", "simCorr"), "");
}

// X, Y = X² + Z/2 and Z in hexadecimal cells under a header, so that the
// tool reads the library's values exactly.
struct ThreeSides {
    // The matrices and the text are filled together, so a change to the sample reaches the library
    // and the tool alike. Columns of the matrices are counted from 1.
    SampleMatrix X{40, 1}, Y{40, 1}, Z{40, 1};
    std::string Table = "x y z\n";
    ThreeSides() {
        for (int I = 1; I <= X.N(); ++I) {
            // The L suffix makes the whole computation run in 80-bit numbers, and hexadecimal
            // cells then carry those to the tool without loss.
            X(I, 1) = std::sin(I * 1.3L);
            Z(I, 1) = std::cos(I * 0.7L);
            Y(I, 1) = X(I, 1) * X(I, 1) + Z(I, 1) / 2;
            Table += HexString(X(I, 1)) + " " + HexString(Y(I, 1)) + " " + HexString(Z(I, 1)) + "\n";
        }
    }
};

TEST_F(CliTest, BiasCorrectedAndPartialMeasuresWithTheTestsFromTheStatistic) {
    const ThreeSides S;
    WriteFile(Dir / "t.txt", S.Table);
    const int N = S.X.N();
    // The values are computed by the library from the same numbers that the tool reads, so the
    // comparisons below can ask for equality instead of a tolerance.
    const Real Bc = BcDistCorr(S.X.View(), S.Y.View()).R;
    const Real Partial = PartialDistCorr(S.X.View(), S.Y.View(), S.Z.View()).R;
    // Both tests derive the p-value from the statistic and the number of rows alone, so the
    // expected values need no seed and no permutations.
    const struct {
        const char* Test;
        Real PValue;
    } Cases[] = {{"t", DistCorrTPValue(N, Bc)}, {"chi-square", DistCorrChiSquarePValue(N, Bc)}};
    for (const auto& Case : Cases) {
        // The measures are listed in the opposite order to the one in which the tool reports them,
        // and the columns are named by their header.
        const Outcome Json = Run({"stats", "t.txt", "--x", "x", "--y", "y", "--given", "z", "--measure",
                                  "partial,bias-corrected", "--test", Case.Test, "--format", "json", "--exact"});
        ASSERT_EQ(Json.Code, 0) << Json.Err;
        EXPECT_NE(Json.Out.find("\"test\": \"" + std::string(Case.Test) + "\""), std::string::npos) << Json.Out;
        EXPECT_EQ(JsonMember(Json.Out, "exact", "bcDistCorr"), HexString(Bc));
        EXPECT_EQ(JsonMember(Json.Out, "exact", "partialDistCorr"), HexString(Partial));
        EXPECT_EQ(JsonReal(Json.Out, "pValues", "bcDistCorr"), Case.PValue);
        // Neither the plain distance correlation nor, below, the permutation counts may appear:
        // the first was not asked for, and these tests count nothing.
        EXPECT_EQ(JsonMember(Json.Out, "results", "distCorr"), "");
        EXPECT_EQ(Json.Out.find("permutedAtLeastObserved"), std::string::npos) << Json.Out;

        // Here the columns are left to the default, the first two, which are x and y as above; the
        // result must therefore be the same.
        const Outcome Text = Run({"stats", "t.txt", "--measure", "bias-corrected", "--test", Case.Test});
        ASSERT_EQ(Text.Code, 0) << Text.Err;
        EXPECT_EQ(Text.Out, "bcDistCorr: " + RealToStr(Bc, ".") + "\nbcDistCorrPValue: " +
                                RealToStr(Case.PValue, ".") + "\n");
    }
    // The measures come in a fixed order, whatever the order of the list.
    const Outcome All = Run({"stats", "t.txt", "--x", "x", "--y", "y", "--given", "z", "--measure",
                             "similarity,partial,bias-corrected,distance"});
    ASSERT_EQ(All.Code, 0) << All.Err;
    EXPECT_EQ(All.Out.substr(0, All.Out.find(':')), "distCorr");
    // Compares positions in the text. A first name that is missing would be at the largest
    // possible position and make the comparison fail.
    EXPECT_LT(All.Out.find("bcDistCorr:"), All.Out.find("partialDistCorr:"));
    EXPECT_LT(All.Out.find("partialDistCorr:"), All.Out.find("simCorr:"));
}

// The tool's permutation tests count what the library's tests count for
// the same seed: the sorted path for one coordinate a side, the filtered one
// for more (both the stored matrices' counts), of the distance measure and
// R*, and the partial one's.
TEST_F(CliTest, PermutationTestsOfEveryDistanceMeasureCountAsTheLibrary) {
    const ThreeSides S;
    WriteFile(Dir / "t.txt", S.Table);
    // The same number stands as "7" in the two command lines below; the library and the tool must
    // start from one seed to permute alike.
    const std::uint32_t Seed = 7;
    const auto Count = [](const PermutationTest& Test) { return std::to_string(Test.AtLeastObserved[0]); };
    const Outcome One = Run({"stats", "t.txt", "--x", "x", "--y", "y", "--given", "z", "--measure",
                             "distance,bias-corrected,partial", "--permutations", "99", "--seed", "7", "--format",
                             "json"});
    ASSERT_EQ(One.Code, 0) << One.Err;
    // The expected text holds the whole group with its braces, so it also fixes the order of the
    // measures and leaves no room for a further one.
    const std::string Counts = "\"permutedAtLeastObserved\": {\n    \"distCorr\": " +
                               Count(TestCentredSides(CentredSides::Distance(S.X.View(), S.Y.View()), 99, Seed, {},
                                                      DefaultPool())) +
                               ",\n    \"bcDistCorr\": " +
                               Count(TestSortedSides(SortedSides(S.X.View(), S.Y.View(),
                                                                 SortedSides::Statistic::BiasCorrected),
                                                     99, Seed, {}, DefaultPool())) +
                               ",\n    \"partialDistCorr\": " +
                               Count(TestPartialSides(PartialSides(S.X.View(), S.Y.View(), S.Z.View()), 99, Seed, {},
                                                      DefaultPool())) +
                               "\n  }";
    EXPECT_NE(One.Out.find(Counts), std::string::npos) << Counts << "\n" << One.Out;

    // With --p 2 and no --q the first two columns form X and the third forms Y, so the table's y
    // now belongs to the X side.
    const Outcome Two =
        Run({"stats", "t.txt", "--p", "2", "--measure", "distance,bias-corrected", "--permutations", "99", "--seed",
             "7", "--format", "json"});
    ASSERT_EQ(Two.Code, 0) << Two.Err;
    // Puts the columns x and y side by side, the library's counterpart of --p 2.
    const SampleMatrix XY = [&] {
        SampleMatrix M(S.X.N(), 2);
        for (int I = 1; I <= M.N(); ++I) {
            M(I, 1) = S.X(I, 1);
            M(I, 2) = S.Y(I, 1);
        }
        return M;
    }();
    const std::string TwoCounts =
        "\"permutedAtLeastObserved\": {\n    \"distCorr\": " +
        Count(TestCentredSides(CentredSides::Distance(XY.View(), S.Z.View()), 99, Seed, {}, DefaultPool())) +
        ",\n    \"bcDistCorr\": " +
        Count(TestCentredSides(CentredSides::BiasCorrected(XY.View(), S.Z.View()), 99, Seed, {}, DefaultPool())) +
        "\n  }";
    EXPECT_NE(Two.Out.find(TwoCounts), std::string::npos) << TwoCounts << "\n" << Two.Out;

    // The sorted tests keep no N×N matrices, so they take more rows than
    // the stored ones.
    std::string Rows;
    // One row more than the stored tests accept. The values repeat often, so the sorted tests also
    // meet many ties here.
    for (int I = 0; I < MaxPermutationRows + 1; ++I)
        Rows += std::to_string(I % 17) + " " + std::to_string(I % 13 + I % 5) + "\n";
    WriteFile(Dir / "t.txt", Rows);
    const Outcome Many =
        Run({"stats", "t.txt", "--measure", "distance,bias-corrected", "--permutations", "9", "--seed", "1"});
    ASSERT_EQ(Many.Code, 0) << Many.Err;
    EXPECT_NE(Many.Out.find("\nbcDistCorrPValue: "), std::string::npos) << Many.Out;
}

// A million is the largest number of permutations the option takes, so the test is still far from
// its end when the signal arrives.
TEST_F(CliTest, CtrlCStopsAPermutationTest) {
    const Outcome Stopped =
        Run({"run", "box", "--no-file", "--permutations", "1000000"}, {}, std::chrono::milliseconds(1500));
    EXPECT_EQ(Stopped.Code, 130);
    EXPECT_EQ(Stopped.Out, "");
    EXPECT_EQ(Stopped.Err, "parvelin-cli: interrupted\n");
}

// A study's faults are usage errors found before any unit runs: nothing on
// standard output and no --out file.
TEST_F(CliTest, StudyRefusesBadListsAndRangesBeforeAnythingRuns) {
    // Every case carries --out, so that a study that began before its options were checked would
    // give itself away by the file.
    const std::vector<std::string> Study = {"study", "line", "--out", "rows.csv"};
    const struct {
        std::vector<std::string> Args;
        // The beginning of the message after the tool's name; what follows is not compared, which
        // keeps the limits of a range out of this test.
        std::string Message;
    } Cases[] = {
        {{"--noise", "1:0:0.1", "--reps", "2", "--permutations", "19"},
         "--noise \"1:0:0.1\": the range runs downwards; FROM must not exceed TO"},
        {{"--noise", "", "--reps", "2", "--permutations", "19"}, "--noise: no levels given"},
        {{"--noise", "0,x", "--reps", "2", "--permutations", "19"}, "--noise \"0,x\": \"x\" is not a number"},
        {{"--noise", "0", "--reps", "0", "--permutations", "19"}, "--reps: \"0\" is not a whole number from 1 to"},
        {{"--noise", "0", "--permutations", "19"}, "study needs --reps"},
        {{"--noise", "0", "--reps", "2", "--permutations", "19", "--n", "3"}, "--n: \"3\" is not a whole number"},
        {{"--noise", "0", "--reps", "2", "--permutations", "19", "--fit", "--sx", "2"}, "--fit finds the scales"},
        {{"--noise", "0", "--reps", "2", "--permutations", "19", "--measure", "distance,peer"},
         "--measure: \"peer\" is none of"},
        {{"--noise", "0", "--reps", "2", "--permutations", "19", "--plot", "p.pdf"}, "--plot: \"p.pdf\" must end"},
    };
    for (const auto& Case : Cases) {
        std::vector<std::string> Args = Study;
        Args.insert(Args.end(), Case.Args.begin(), Case.Args.end());
        const Outcome Result = Run(Args);
        EXPECT_EQ(Result.Code, 2) << Case.Message;
        // Searching backwards from position 0 finds the text only at the very beginning, so this
        // tests a prefix.
        EXPECT_EQ(Result.Err.rfind("parvelin-cli: " + Case.Message, 0), 0u) << Result.Err;
        EXPECT_EQ(Result.Out, "");
        EXPECT_FALSE(fs::exists(Dir / "rows.csv")) << Case.Message;
    }
}

// A study whose units on all threads need more memory than there is free
// stops before it starts, with the figures and the number of threads that
// fit: 256 complex units of 1936 rows hold at least 92 GB.
TEST_F(CliTest, StudyRefusesMoreThreadsThanTheMemoryHolds) {
    // The machine must have clearly less than the 92 GB the study needs. Where the free memory is
    // unknown or larger the test is skipped, as the study would then really start.
    const std::optional<double> Available = AvailableMemory();
    if (!Available || *Available > 90e9) GTEST_SKIP() << "this machine has room for the study";
    const Outcome Result = Run({"study", "cmplx-quad", "--n", "2000", "--noise", "0", "--reps", "256",
                                "--permutations", "19", "--threads", "256", "--out", "rows.csv"});
    EXPECT_EQ(Result.Code, 1);
    // 2000 rows were asked for and 1936 are used, which is 44 × 44, the largest square that does
    // not exceed 2000. With 0.36 GB per thread, 256 threads come to 92 GB.
    EXPECT_EQ(Result.Err.rfind("parvelin-cli: a study at n = 1936 needs at least 0.36 GB per thread; 256 threads "
                               "need 92 GB, more than the ",
                               0),
              0u)
        << Result.Err;
    EXPECT_NE(Result.Err.find(" GB available: use --threads "), std::string::npos) << Result.Err;
    // The number of threads proposed depends on the machine, so the text before and after it is
    // checked and the number itself is not.
    EXPECT_NE(Result.Err.find(" or fewer\n"), std::string::npos) << Result.Err;
    EXPECT_EQ(Result.Out, "");
    EXPECT_FALSE(fs::exists(Dir / "rows.csv"));
}

// The same seed gives the same output, the rows of --out included, with one
// thread and with two; the plot is a PNG.
TEST_F(CliTest, StudyRepeatsFromItsSeedWhateverTheThreads) {
    // The study has no plot and no file of rows yet; each of the two runs adds its own, so that
    // they do not overwrite each other's.
    const std::vector<std::string> Study = {"study", "box", "--noise", "0,0.5", "--reps", "6", "--permutations",
                                            "19", "--n", "24", "--seed", "11", "--format", "json"};
    std::vector<std::string> One = Study, Two = Study;
    for (const char* Word : {"--threads", "1", "--out", "one.csv"}) One.push_back(Word);
    for (const char* Word : {"--threads", "2", "--out", "two.csv", "--plot", "power.png"}) Two.push_back(Word);
    const Outcome A = Run(One), B = Run(Two);
    ASSERT_EQ(A.Code, 0) << A.Err;
    ASSERT_EQ(B.Code, 0) << B.Err;
    // The runs differ in threads, in the name of the rows' file and in the plot. None of that may
    // show on standard output.
    EXPECT_EQ(A.Out, B.Out);
    for (const char* Member : {"\"command\": \"study\"", "\"N\": 24", "\"seed\": 11", "\"levels\": [", "\"power\": {",
                               "\"powerInterval\": {", "\"distCorr\": [\"", "\"mean\": {", "\"sd\": {"})
        EXPECT_NE(A.Out.find(Member), std::string::npos) << Member;
    const std::string Rows = Contents(Dir / "one.csv");
    EXPECT_EQ(Rows, Contents(Dir / "two.csv"));
    // The start of the file fixes the column names and the form of the numbers: a noise of 0 is
    // written with twenty decimals and an exponent.
    EXPECT_EQ(Rows.rfind("noise,repetition,measure,value,pValue\n0.00000000000000000000e+00,1,distCorr,", 0), 0u);
    // The header line, then two noise levels with six repetitions of two measures: 1 + 24 = 25
    // lines, the last one ended like the others.
    EXPECT_EQ(std::count(Rows.begin(), Rows.end(), '\n'), 1 + 2 * 6 * 2);
    EXPECT_EQ(Contents(Dir / "power.png").substr(1, 3), "PNG");
}

// --threads changes who does the work and nothing of its results: one thread
// gives the default's output, bit for bit, on every command and every path
// that shares its work (the fast loops, the sorted and the streamed
// statistics, the permutation tests, the fits inside them, a study's units).
TEST_F(CliTest, OneThreadGivesTheOutputOfTheDefault) {
    std::ostringstream Small, Large;
    for (int I = 1; I <= 80; ++I) Small << std::sin(I * 1.3) << " " << std::cos(I * 0.7) + std::sin(I * 1.3) << "\n";
    // 2500 rows are enough for the sorted and streamed statistics, which begin beyond 2000. The
    // small table stays on the paths for fewer rows.
    for (int I = 1; I <= 2500; ++I) Large << std::sin(I * 1.3) << " " << std::sin(I * 0.7) << "\n";
    WriteFile(Dir / "small.txt", Small.str());
    WriteFile(Dir / "large.txt", Large.str());
    // The seeds are given wherever something is drawn, because otherwise two runs would differ for
    // a reason that has nothing to do with the threads.
    const std::vector<std::vector<std::string>> Commands = {
        {"stats", "small.txt", "--permutations", "199", "--seed", "4", "--format", "json", "--exact"},
        {"stats", "small.txt", "--fit", "--permutations", "9", "--seed", "4", "--format", "json", "--exact"},
        {"stats", "large.txt", "--measure", "distance,bias-corrected", "--permutations", "9", "--seed", "4",
         "--format", "json", "--exact"},
        {"stats", "large.txt", "--measure", "similarity", "--format", "json", "--exact"},
        {"run", "sine", "--no-file", "--seed", "3", "--permutations", "99", "--format", "json", "--exact"},
        {"run", "cmplx-quad", "--no-file", "--seed", "3", "--fit", "--format", "json", "--exact"},
        {"study", "box", "--noise", "0,0.5", "--reps", "4", "--permutations", "19", "--n", "24", "--seed", "11",
         "--format", "json"},
    };
    for (std::vector<std::string> Args : Commands) {
        Args.push_back("--quiet");
        // The default number of threads depends on the machine. On one with a single processor
        // both runs may do the same, and the test then shows less.
        const Outcome Default = Run(Args);
        Args.insert(Args.end(), {"--threads", "1"});
        const Outcome One = Run(Args);
        ASSERT_EQ(Default.Code, 0) << Args[1] << Default.Err;
        ASSERT_EQ(One.Code, 0) << Args[1] << One.Err;
        EXPECT_EQ(One.Out, Default.Out) << Args[1];
        // The messages are compared too, so a note must not depend on the number of threads.
        EXPECT_EQ(One.Err, Default.Err) << Args[1];
    }
}

// One repetition has no standard deviation: it is missing, not 0.
TEST_F(CliTest, AStudyOfOneRepetitionHasNoSd) {
    const std::vector<std::string> Study = {"study", "line", "--noise", "0", "--reps", "1", "--permutations", "19",
                                            "--n", "20", "--seed", "3"};
    const Outcome Text = Run(Study);
    ASSERT_EQ(Text.Code, 0) << Text.Err;
    // Finds the last line: the search starts before the final line end. In "a\nb\n" it begins at
    // position 2, meets the line end at 1, and the row is "b\n".
    const std::string Row = Text.Out.substr(Text.Out.rfind("\n", Text.Out.size() - 2) + 1);
    EXPECT_EQ(Row.substr(Row.size() - 3), "NA\n") << Text.Out;
    std::vector<std::string> Json = Study;
    for (const char* Word : {"--format", "json"}) Json.push_back(Word);
    const Outcome Members = Run(Json);
    ASSERT_EQ(Members.Code, 0) << Members.Err;
    // In JSON the missing value is null, without quotes, and in the text table above it is NA.
    EXPECT_NE(Members.Out.find("\"sd\": {\n        \"distCorr\": null,\n        \"simCorr\": null\n"), std::string::npos)
        << Members.Out;
}

TEST_F(CliTest, CtrlCStopsAStudyAndLeavesItsRowsComplete) {
    // Eleven noise levels with 1000 repetitions are far more than 1.5 seconds allow, yet some
    // repetitions have to be finished by then for the file to hold rows.
    const Outcome Stopped = Run({"study", "sine", "--noise", "0:1:0.1", "--reps", "1000", "--permutations", "99",
                                 "--n", "100", "--seed", "5", "--out", "rows.csv"},
                                {}, std::chrono::milliseconds(1500));
    EXPECT_EQ(Stopped.Code, 130);
    EXPECT_EQ(Stopped.Out, "");
    EXPECT_EQ(Stopped.Err, "parvelin-cli: interrupted\n");
    const std::string Rows = Contents(Dir / "rows.csv");
    ASSERT_EQ(Rows.rfind("noise,repetition,measure,value,pValue\n", 0), 0u);
    // The last character is a line end, so the interruption did not cut a row in half.
    EXPECT_EQ(Rows.back(), '\n');
    std::istringstream Lines(Rows);
    std::string Line;
    std::getline(Lines, Line);
    int Count = 0;
    while (std::getline(Lines, Line)) {
        ++Count;
        // Five whole fields: numbers read to their end, the measure's name.
        std::vector<std::string> Fields;
        std::istringstream Cells(Line);
        for (std::string Cell; std::getline(Cells, Cell, ',');) Fields.push_back(Cell);
        ASSERT_EQ(Fields.size(), 5u) << Line;
        EXPECT_TRUE(Fields[2] == "distCorr" || Fields[2] == "simCorr") << Line;
        // Turning the field into a number and back must give the same text, which a cell with
        // stray characters or an incomplete one mixed with others would not.
        EXPECT_EQ(std::to_string(std::stoi(Fields[1])), Fields[1]) << Line;
        // Fields 0, 3 and 4 are the noise, the value and the p-value. The noise runs from 0 to 1
        // here, so the same bound serves for the three.
        for (const std::size_t K : {0, 3, 4}) {
            char* End = nullptr;
            const Real Value = std::strtold(Fields[K].c_str(), &End);
            EXPECT_EQ(*End, '\0') << Line;
            EXPECT_LE(std::fabs(Value), 1) << Line;
        }
    }
    EXPECT_GT(Count, 0);
    // A repetition has one row for each of the two measures. An even number means that no
    // repetition was written by halves.
    EXPECT_EQ(Count % 2, 0);
}

// The pairs finished before Ctrl-C are in --out, complete and in the pairs'
// order, without the adjusted p-values that need every pair.
TEST_F(CliTest, CtrlCStopsAMatrixAndLeavesItsRowsComplete) {
    std::mt19937_64 Random(4);
    std::uniform_real_distribution<double> Uniform;
    std::string Table;
    // 300 rows of 250 columns make 250 × 249 / 2 = 31125 pairs, each with 1999 permutations, so
    // the signal comes long before the end.
    for (int Row = 0; Row < 300; ++Row) {
        for (int Column = 0; Column < 250; ++Column) Table += (Column ? " " : "") + std::to_string(Uniform(Random));
        Table += "\n";
    }
    WriteFile(Dir / "wide.txt", Table);
    const Outcome Stopped = Run({"matrix", "wide.txt", "--permutations", "1999", "--seed", "1", "--threads", "2",
                                 "--out", "pairs.csv"},
                                {}, std::chrono::milliseconds(1500));
    EXPECT_EQ(Stopped.Code, 130);
    EXPECT_EQ(Stopped.Out, "");
    EXPECT_EQ(Stopped.Err, "parvelin-cli: interrupted\n");
    const std::string Rows = Contents(Dir / "pairs.csv");
    ASSERT_EQ(Rows.rfind("x,y,N,distCorr,distCorrPValue,distCorrQValue\n", 0), 0u);
    EXPECT_EQ(Rows.back(), '\n');
    std::istringstream Lines(Rows);
    std::string Line;
    std::getline(Lines, Line);
    int Count = 0;
    while (std::getline(Lines, Line)) {
        // Pairs (1,2), (1,3), ... in order, each with its value and p-value.
        const std::string Expected = "1," + std::to_string(Count + 2) + ",300,";
        EXPECT_EQ(Line.rfind(Expected, 0), 0u) << Line;
        ++Count;
        std::vector<std::string> Fields;
        std::istringstream Cells(Line);
        for (std::string Cell; std::getline(Cells, Cell, ',');) Fields.push_back(Cell);
        // Reading up to each comma yields no field for the empty text after the last one: six
        // columns, of which five are filled, give five fields.
        ASSERT_EQ(Fields.size(), 5u) << Line;  // the q-value's cell empty at the end
        EXPECT_EQ(Line.back(), ',') << Line;
        for (const std::size_t K : {3, 4}) {
            char* End = nullptr;
            const Real Value = std::strtold(Fields[K].c_str(), &End);
            EXPECT_EQ(*End, '\0') << Line;
            EXPECT_LE(std::fabs(Value), 1) << Line;
        }
    }
    EXPECT_GT(Count, 0);
    // Column 1 has 249 partners. The expected text above describes pairs of column 1 only, so the
    // run must have been stopped before those were through.
    EXPECT_LT(Count, 249);
}

// Every output (a plot, a sample file, a study's rows) goes through a link to
// the file the link names, which is replaced while the link stays; a target
// that is no regular file is refused before anything runs and left as it was.
struct OutputCommand {
    const char* Name;
    std::vector<std::string> Args;
    std::string File;  // the output the link stands for
};

// One command for each kind of output. The plot needs t.txt, which the tests write before they go
// through the list; the other two commands make their own samples.
std::vector<OutputCommand> OutputCommands() {
    return {{"plot", {"stats", "t.txt", "--plot", "out.png"}, "out.png"},
            {"sample file", {"run", "line"}, "Line.txt"},
            {"rows", {"study", "line", "--noise", "0", "--reps", "2", "--permutations", "19", "--n", "20", "--out",
                      "out.csv"},
             "out.csv"}};
}

TEST_F(CliTest, OutputsReplaceTheFileALinkNames) {
    WriteFile(Dir / "t.txt", "1 2\n2 1\n3 5\n4 4\n");
    for (const OutputCommand& Command : OutputCommands()) {
        fs::create_directory(Dir / "real");
        WriteFile(Dir / "real" / "earlier", "earlier");
        // The target is given relative to the folder in which the link lies, not to the directory
        // the test runs in.
        fs::create_symlink("real/earlier", Dir / Command.File);
        const Outcome Result = Run(Command.Args);
        EXPECT_EQ(Result.Code, 0) << Command.Name << ": " << Result.Err;
        EXPECT_TRUE(fs::is_symlink(Dir / Command.File)) << Command.Name;
        // The new content has to arrive in the file the link names. Together with the check that
        // the link is still a link, this excludes replacing the link itself.
        EXPECT_NE(Contents(Dir / "real" / "earlier"), "earlier") << Command.Name;
        // A temporary file used for the replacement must not stay behind in the target's folder.
        EXPECT_EQ(std::distance(fs::directory_iterator(Dir / "real"), fs::directory_iterator()), 1) << Command.Name;
        fs::remove_all(Dir / "real");
        fs::remove(Dir / Command.File);
    }
}

TEST_F(CliTest, OutputsRefuseTargetsThatAreNoRegularFile) {
    WriteFile(Dir / "t.txt", "1 2\n2 1\n3 5\n4 4\n");
    // With t.txt these make three entries that stay in place for the whole test; the count at the
    // end of each round relies on it.
    fs::create_directory(Dir / "folder");
    ASSERT_EQ(mkfifo((Dir / "fifo").c_str(), 0644), 0);
    struct Target {
        const char* Name;
        // Creates the obstacle at the path given, which is where the command is going to write.
        // The ASSERT macros may be used inside because the functions return nothing.
        std::function<void(const fs::path& Link)> Make;
        std::string Reason;
    };
    // The relative link targets name the FIFO and the folder made above. The loop is a link that
    // points to its own name, and the last one leads into a folder that was never made.
    std::vector<Target> Targets = {
        {"a link to a FIFO", [&](const fs::path& Link) { fs::create_symlink("fifo", Link); },
         "it is a symbolic link to a FIFO"},
        {"a FIFO", [&](const fs::path& Link) { ASSERT_EQ(mkfifo(Link.c_str(), 0644), 0); }, "it is a FIFO"},
        {"a link to a folder", [&](const fs::path& Link) { fs::create_symlink("folder", Link); },
         "it is a symbolic link to a directory"},
        {"a loop", [&](const fs::path& Link) { fs::create_symlink(Link.filename(), Link); },
         "its symbolic links form a loop"},
        {"a link into a missing folder", [&](const fs::path& Link) { fs::create_symlink("gone/file", Link); },
         "it is a symbolic link to gone/file, in a folder that does not exist"},
    };
    // Only root can make a device node.
    if (geteuid() == 0) {
        Targets.push_back({"a link to a device",
                           [&](const fs::path& Link) {
                               ASSERT_EQ(mknod((Dir / "device").c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
                               fs::create_symlink("device", Link);
                           },
                           "it is a symbolic link to a device"});
    }
    // Opening a FIFO for writing waits until somebody reads from it. A tool that tried would hang
    // in these cases instead of failing, which is why the kind of target has to be found out
    // first.
    for (const OutputCommand& Command : OutputCommands()) {
        for (const Target& T : Targets) {
            T.Make(Dir / Command.File);
            const Outcome Result = Run(Command.Args);
            const std::string Case = std::string(Command.Name) + " to " + T.Name;
            EXPECT_EQ(Result.Code, 1) << Case;
            EXPECT_EQ(Result.Out, "") << Case;
            EXPECT_EQ(Result.Err, "parvelin-cli: cannot write " + Command.File + ": " + T.Reason + "\n") << Case;
            // The targets must come through as they were: still a FIFO, still an empty folder,
            // still a device.
            EXPECT_TRUE(fs::is_fifo(Dir / "fifo")) << Case;
            EXPECT_TRUE(fs::is_directory(Dir / "folder") && fs::is_empty(Dir / "folder")) << Case;
            // The device exists only in the round that makes it, and only when the test runs as
            // root.
            if (fs::exists(Dir / "device")) {
                EXPECT_TRUE(fs::is_character_file(Dir / "device")) << Case;
            }
            // Removing a link takes away the link and not what it points to, so the FIFO and the
            // folder are there for the next round. Removing a device that does not exist does
            // nothing.
            fs::remove(Dir / Command.File);
            fs::remove(Dir / "device");
            EXPECT_EQ(Files().size(), 3u) << Case;
        }
    }
}

// The plot would overwrite the rows when the study ends.
TEST_F(CliTest, StudyRefusesRowsAndPlotInOneFile) {
    const std::vector<std::string> Study = {"study", "line", "--noise", "0", "--reps", "2", "--permutations", "19",
                                            "--n", "20"};
    fs::create_directory(Dir / "sub");
    fs::create_symlink("sub/p.png", Dir / "link.png");
    // The same file is named in three ways that differ as text: with a leading "./", through a
    // symbolic link, and by a detour over "..". None of the files exists yet, so they have to be
    // recognized from their paths.
    for (const auto& [Out, Plot] : {std::pair{"p.png", "./p.png"}, std::pair{"sub/p.png", "link.png"},
                                    std::pair{"sub/../sub/p.png", "sub/p.png"}}) {
        std::vector<std::string> Args = Study;
        for (const char* Word : {"--out", Out, "--plot", Plot}) Args.push_back(Word);
        const Outcome Result = Run(Args);
        EXPECT_EQ(Result.Code, 2) << Out << " " << Plot;
        // The message repeats the path as it was given to --out, not a shortened or resolved form
        // of it.
        EXPECT_EQ(Result.Err.rfind("parvelin-cli: --out and --plot name the same file, " + std::string(Out) +
                                       ": give each its own\n",
                                   0),
                  0u)
            << Result.Err;
        EXPECT_FALSE(fs::exists(Dir / "p.png"));
        EXPECT_FALSE(fs::exists(Dir / "sub" / "p.png"));
    }
}

// A first line written as numbers is data, however large its numbers; a
// header the tool guesses in a blank-separated table is said.
TEST_F(CliTest, FirstLineIsAHeaderOnlyWhenItHoldsANameAndThenSaysSo) {
    // The largest 80-bit number lies just under 2 to the power 16384, so this cell is the smallest
    // power of two that is too large. It has the form of a number and must not be taken for a
    // name.
    WriteFile(Dir / "big.txt", "0x1p16384 1\n1 2\n2 1\n3 5\n");
    const Outcome Big = Run({"stats", "big.txt"});
    EXPECT_EQ(Big.Code, 2);
    EXPECT_EQ(Big.Out, "");
    EXPECT_EQ(Big.Err, "parvelin-cli: big.txt:1: column 1: \"0x1p16384\" is out of the range of 80-bit numbers\n");
    WriteFile(Dir / "named.txt", "x y\n1 2\n2 1\n3 5\n");
    const Outcome Named = Run({"stats", "named.txt"});
    EXPECT_EQ(Named.Code, 0) << Named.Err;
    // The note quotes the first cell that is no number, here "x". It goes to standard error, so
    // the results stay the same as with the header declared.
    EXPECT_EQ(Named.Err, "parvelin-cli: note: line 1 of named.txt is read as a header of column names, since \"x\" "
                         "is not a number; --header yes takes it without this note\n");
    const Outcome Declared = Run({"stats", "named.txt", "--header", "yes"});
    EXPECT_EQ(Declared.Code, 0) << Declared.Err;
    EXPECT_EQ(Declared.Err, "");
    // Declaring the header silences the note and changes nothing else.
    EXPECT_EQ(Declared.Out, Named.Out);
}

// --na-values reads its list as --x reads names: quotes around a mark, a
// comma inside them.
TEST_F(CliTest, MissingMarksAreReadAsColumnNamesAre) {
    // Two of the six rows hold a mark, -999 in one and a,b in the other, so four remain. Both
    // cells would otherwise matter: the first as a number, the second as a fault.
    WriteFile(Dir / "t.txt", "1 -999\n2 3\n3 5\n4 4\n5 1\n6 a,b\n");
    const Outcome Plain = Run({"stats", "t.txt", "--na-values", "-999,\"a,b\"", "--missing", "omit"});
    ASSERT_EQ(Plain.Code, 0) << Plain.Err;
    // The word missing occurs in no cell; a mark that matches nothing must do no harm. Quotes
    // around -999 are not part of the mark.
    const Outcome Quoted = Run({"stats", "t.txt", "--na-values", "\"-999\",missing,\"a,b\"", "--missing", "omit"});
    ASSERT_EQ(Quoted.Code, 0) << Quoted.Err;
    EXPECT_EQ(Quoted.Out, Plain.Out);
    EXPECT_NE(Quoted.Err.find("2 rows with a missing value left out, 4 used"), std::string::npos) << Quoted.Err;
    const Outcome Open = Run({"stats", "t.txt", "--na-values", "\"-999"});
    // A quote left open is a usage error, and the message shows the text with its own quote marked
    // by a backslash.
    EXPECT_EQ(Open.Code, 2);
    EXPECT_EQ(Open.Err, "parvelin-cli: --na-values: the quote in \"\\\"-999\" is never closed\n");
}

// A fit on independent samples may end at scales near 1e17, where the guard
// makes the similarity measure 0: the note names the fitted scales.
TEST_F(CliTest, AFitThatEndsWhereTheGuardHoldsIsNoted) {
    // Twenty rows of two unrelated columns. The cells are written out because the outcome depends
    // on these very values: other samples may lead the fit to ordinary scales.
    WriteFile(Dir / "t.txt", "0.134364 0.847434\n0.763775 0.255069\n0.495435 0.449491\n0.651593 0.788723\n0.093860 0.028347\n"
                              "0.835765 0.432767\n0.762280 0.002106\n0.445387 0.721540\n0.228762 0.945271\n0.901427 0.030590\n"
                              "0.025446 0.541412\n0.939149 0.381204\n0.216599 0.422117\n0.029041 0.221692\n0.437888 0.495812\n"
                              "0.233084 0.230867\n0.218781 0.459603\n0.289782 0.021490\n0.837578 0.556454\n0.642294 0.185906\n");
    const Outcome Result = Run({"stats", "t.txt", "--fit", "--measure", "similarity"});
    ASSERT_EQ(Result.Code, 0) << Result.Err;
    EXPECT_EQ(TextValue(Result.Out, "simCorr"), "0") << Result.Out;
    for (const char* Said : {"note: simCorr is 0 because the similarity variance of X, ",
                             "its distances are far below the fitted scale sx = ",
                             "note: simCorr is 0 because the similarity variance of Y, ",
                             "its distances are far below the fitted scale sy = ",
                             "; the fit found no scale at which X and Y depend on each other, as for independent "
                             "samples\n"})
        EXPECT_NE(Result.Err.find(Said), std::string::npos) << Said << "\n" << Result.Err;
    // The scale in the note must be the one in the results, digit for digit, so that the reader
    // can find it there.
    EXPECT_NE(Result.Err.find("sx = " + TextValue(Result.Out, "sx") + ","), std::string::npos) << Result.Err;
}

// On a full disk (a small tmpfs, filled, in a mount namespace of its own)
// the plot and the sample file fail in the system's words, leaving nothing.
TEST_F(CliTest, AFullDiskIsSaidInTheSystemsWords) {
    WriteFile(Dir / "t.txt", "0 0\n1 1\n2 4\n3 9\n");
    fs::create_directory(Dir / "full");
    // Runs the tool in a shell that may mount file systems without being root. A file system of 16
    // KB is mounted on the folder, and a file of up to 64 KB fills it; that this write fails is
    // expected and its message discarded. Output and errors go to files outside the mount, which
    // still have room.
    const auto OnFullDisk = [&](const std::string& Args) {
        const std::string Command =
            "unshare -rm sh -c 'mount -t tmpfs -o size=16k tmpfs full && cd full && "
            "(head -c 65536 /dev/zero >filler) 2>/dev/null; exec " PARVELIN_CLI_PATH " " + Args +
            "' >out.txt 2>err.txt";
        const int Status = std::system(("cd " + Dir.string() + " && " + Command).c_str());
        // The shell's exit code is that of the tool, because exec replaces the inner shell by it.
        // An end without an exit code counts as -1.
        return std::pair{WIFEXITED(Status) ? WEXITSTATUS(Status) : -1, Contents(Dir / "err.txt")};
    };
    // Tries the set-up with a command that writes nothing. Where the system allows no such
    // namespace the test is skipped instead of failing for a reason outside the tool.
    const auto [Probe, Said] = OnFullDisk("--help >/dev/null");
    if (Probe != 0) GTEST_SKIP() << "no mount namespace for a small full file system: " << Said;
    // The tool's working directory is the full file system, so the table is read from the folder
    // above it.
    const auto [PlotCode, PlotSaid] = OnFullDisk("stats ../t.txt --plot p.png");
    EXPECT_EQ(PlotCode, 1);
    EXPECT_EQ(PlotSaid, "parvelin-cli: cannot write p.png: No space left on device\n");
    const auto [RunCode, RunSaid] = OnFullDisk("run line");
    EXPECT_EQ(RunCode, 1);
    EXPECT_EQ(RunSaid, "parvelin-cli: cannot write Line.txt: Disk Full\n");
}

// Counts are said of what the user gave: the rows read, those left out among
// them; one of a kind in the singular.
TEST_F(CliTest, CountsNameTheRowsReadAndTheirNumber) {
    WriteFile(Dir / "t.txt", "1 2\n2 NA\n3 1\nNA 4\n5 5\n");
    // Five rows were read and two left out; the three that remain are one too few for this
    // measure. Naming only the three would not match what the user sees in the file.
    const Outcome Few = Run({"stats", "t.txt", "--missing", "omit", "--measure", "bias-corrected"});
    EXPECT_EQ(Few.Code, 2);
    EXPECT_EQ(Few.Err.rfind("parvelin-cli: t.txt has 5 rows, 2 of them left out for a missing value; --measure "
                            "bias-corrected needs at least 4",
                            0),
              0u)
        << Few.Err;
    WriteFile(Dir / "one.txt", "1 2\nNA 3\n4 5\n6 7\n");
    const Outcome One = Run({"stats", "one.txt", "--missing", "omit"});
    ASSERT_EQ(One.Code, 0) << One.Err;
    // "1 row", not "1 rows"; the file has four rows, of which three are used.
    EXPECT_EQ(One.Err, "parvelin-cli: note: 1 row with a missing value left out, 3 used\n");
}

// The JSON output without its "file" member, which names the file read.
std::string WithoutFile(const std::string& Json) {
    // Cuts from the member to the end of its line, which works because the tool writes one member
    // per line. Text without the member is returned unchanged.
    const size_t At = Json.find("\"file\": ");
    return At == std::string::npos ? Json : Json.substr(0, At) + Json.substr(Json.find('\n', At) + 1);
}

// The same numbers as a whitespace table and as the CSV files of spreadsheets,
// R and pandas (a header, quotes, an index column, CR LF, a byte-order mark,
// decimal commas) give the same output, every bit.
TEST_F(CliTest, ACsvTableGivesTheBitsOfTheSameWhitespaceTable) {
    std::mt19937_64 Draw(23);
    std::normal_distribution<double> Normal;
    std::ostringstream Plain, Comma, Semicolon;
    // The header starts with a byte-order mark and an empty name for the column of row numbers.
    // The columns y and x stand in the opposite order to the plain table, so a reading by position
    // would show.
    Comma << "\xEF\xBB\xBF\"\",\"y\",\"x value\"\r\n";
    Semicolon << "x;y\n";
    for (int I = 1; I <= 2500; ++I) {
        // Dividing as an 80-bit number by 3 fills the digits beyond those of a double, so a table
        // read with less precision would give other bits.
        const Real X = static_cast<Real>(Normal(Draw)) / 3, Y = X * X + static_cast<Real>(Normal(Draw));
        Plain << HexString(X) << " " << HexString(Y) << "\n";
        Comma << "\"" << I << "\"," << HexString(Y) << "," << HexString(X) << "\r\n";
        std::string DecimalX = DecimalString(X), DecimalY = DecimalString(Y);
        // Turns the decimal point of both texts into a comma. These cells are decimal and not
        // hexadecimal, so equal bits show that the decimal text reads back exactly.
        for (std::string* Cell : {&DecimalX, &DecimalY}) Cell->replace(Cell->find('.'), 1, ",");
        Semicolon << DecimalX << ";" << DecimalY << "\n";
    }
    WriteFile(Dir / "plain.txt", Plain.str());
    WriteFile(Dir / "r.csv", Comma.str());
    WriteFile(Dir / "semicolon.csv", Semicolon.str());
    // One size on each side of the 2000 rows at which the tool changes its method.
    for (const int Rows : {300, 2500}) {
        const std::vector<std::string> Common = {"--alpha", "1.5", "--format", "json", "--exact"};
        const auto Stats = [&](std::vector<std::string> Args) {
            if (Rows == 300) {
                // The first 300 rows, in files of their own.
                const fs::path Path = Dir / Args[1];
                std::istringstream Lines(Contents(Path));
                std::string Line, Head;
                int Kept = 0;
                // The header of the two CSV files has to be copied on top of the rows: Rows +
                // Header gives 301 lines for them and 300 for the plain table.
                const bool Header = Args[1] != "plain.txt";
                while (std::getline(Lines, Line) && Kept < Rows + Header) Head += Line + "\n", ++Kept;
                Args[1] = "head-" + Args[1];
                WriteFile(Dir / Args[1], Head);
            }
            Args.insert(Args.end(), Common.begin(), Common.end());
            const Outcome Result = Run(Args);
            EXPECT_EQ(Result.Code, 0) << Result.Err;
            // The name of the file differs from case to case and is taken out, so that the rest
            // can be compared as one text.
            return WithoutFile(Result.Out);
        };
        const std::string Expected = Stats({"stats", "plain.txt"});
        EXPECT_NE(Expected.find("\"N\": " + std::to_string(Rows)), std::string::npos) << Expected;
        // X is chosen by its name, which contains a blank, and Y by its number, counted with the
        // column of row numbers as the first.
        EXPECT_EQ(Stats({"stats", "r.csv", "--x", "x value", "--y", "2"}), Expected) << Rows;
        EXPECT_EQ(Stats({"stats", "semicolon.csv", "--decimal", ","}), Expected) << Rows;
    }
}

// The squared distance correlation written out: N×N Euclidean distances,
// double centring, averages of products.
Real StraightDistCorr(const std::vector<std::vector<Real>>& X, const std::vector<std::vector<Real>>& Y) {
    const size_t N = X.size();
    // Works on the full matrix of distances in plain loops, independent of the library, so that an
    // error shared by the library's own paths would show.
    const auto Centred = [N](const std::vector<std::vector<Real>>& S) {
        std::vector<std::vector<Real>> D(N, std::vector<Real>(N));
        for (size_t I = 0; I < N; ++I)
            for (size_t J = 0; J < N; ++J) {
                Real Sum = 0;
                for (size_t K = 0; K < S[I].size(); ++K) Sum += (S[I][K] - S[J][K]) * (S[I][K] - S[J][K]);
                D[I][J] = std::sqrt(Sum);
            }
        // The distances are symmetric, so the sum of a row is also that of the column with the
        // same number, and one list serves for both.
        std::vector<Real> Row(N, 0);
        Real All = 0;
        for (size_t I = 0; I < N; ++I) {
            for (size_t J = 0; J < N; ++J) Row[I] += D[I][J];
            All += Row[I];
        }
        // Takes off the mean of the row and that of the column and adds the overall mean, which
        // was taken off twice. Afterwards the rows and columns sum to 0 up to rounding.
        for (size_t I = 0; I < N; ++I)
            for (size_t J = 0; J < N; ++J) D[I][J] += -Row[I] / N - Row[J] / N + All / (N * N);
        return D;
    };
    const auto A = Centred(X), B = Centred(Y);
    Real AB = 0, AA = 0, BB = 0;
    for (size_t I = 0; I < N; ++I)
        for (size_t J = 0; J < N; ++J) AB += A[I][J] * B[I][J], AA += A[I][J] * A[I][J], BB += B[I][J] * B[I][J];
    // The averages would each divide by N × N; the factor cancels in the quotient and is left out.
    // No root is taken of the result, so it is the squared correlation that the tool reports.
    return AB / std::sqrt(AA * BB);
}

TEST_F(CliTest, TwentyFiveColumnsASide) {
    std::mt19937_64 Draw(3);
    std::uniform_real_distribution<double> Uniform(-1, 1);
    const int N = 60, P = 25;
    std::vector<std::vector<Real>> X(N, std::vector<Real>(P)), Y(N, std::vector<Real>(P));
    std::ostringstream Table;
    // Names the columns x1 to x25 and y1 to y25. Column 26, for example, gets (26 - 1) % 25 + 1 =
    // 1 and so becomes y1.
    for (int K = 1; K <= 2 * P; ++K) Table << (K > 1 ? "," : "") << (K <= P ? "x" : "y") << (K - 1) % P + 1;
    Table << "\n";
    for (int I = 0; I < N; ++I) {
        for (int K = 0; K < P; ++K) X[I][K] = static_cast<Real>(Uniform(Draw));
        // Each column of Y depends on two neighbouring columns of X, the last one on the first
        // again, with a little noise. This keeps the correlation well away from 0.
        for (int K = 0; K < P; ++K) Y[I][K] = X[I][(K + 1) % P] * X[I][K] + static_cast<Real>(Uniform(Draw)) / 4;
        for (int K = 0; K < 2 * P; ++K) Table << (K ? "," : "") << HexString(K < P ? X[I][K] : Y[I][K - P]);
        Table << "\n";
    }
    WriteFile(Dir / "wide.csv", Table.str());
    const Real Expected = StraightDistCorr(X, Y);
    for (const std::vector<std::string>& Columns :
         {std::vector<std::string>{"--x", "1-25", "--y", "y1-y25"}, {"--x", "1-25", "--y", "26-50"}, {"--p", "25", "--q", "25"}}) {
        std::vector<std::string> Args = {"stats", "wide.csv", "--measure", "distance", "--format", "json"};
        Args.insert(Args.end(), Columns.begin(), Columns.end());
        const Outcome Result = Run(Args);
        // The fourth word tells the faulty choice from the two good ones; in those it is a range
        // of numbers or a count.
        if (Columns[3] == "y1-y25") {
            // A range of names is no range: its items are names or numbers.
            EXPECT_EQ(Result.Code, 2);
            // Compares the message up to its bracket; the text inside the bracket is left free.
            EXPECT_EQ(Result.Err.substr(0, Result.Err.find(" (")),
                      "parvelin-cli: --y: no column of wide.csv is named \"y1-y25\"");
            continue;
        }
        ASSERT_EQ(Result.Code, 0) << Result.Err;
        EXPECT_NE(Result.Out.find("\"P\": 25"), std::string::npos);
        // Looks at the ratio, so the tolerance is relative. Different orders of summing may change
        // the last digits, which is why equality is not asked for.
        EXPECT_NEAR(JsonReal(Result.Out, "results", "distCorr") / Expected, 1, 1e-15L);
        // A value near 0 would make the ratio meaningless, so the sample itself is checked as
        // well.
        EXPECT_GT(Expected, 0.1L);
    }
}

TEST_F(CliTest, MissingValuesStopTheCommandOrAreLeftOut) {
    // The second row has NA and the fourth an empty cell. What remains is the first, third and
    // fifth, which are exactly the rows of the other file.
    WriteFile(Dir / "gaps.csv", "x,y\n1,2\n2,NA\n3,5\n4,\n5,4\n");
    WriteFile(Dir / "kept.csv", "x,y\n1,2\n3,5\n5,4\n");
    const Outcome Refused = Run({"stats", "gaps.csv"});
    EXPECT_EQ(Refused.Code, 2);
    EXPECT_EQ(Refused.Out, "");
    EXPECT_EQ(Refused.Err, "parvelin-cli: gaps.csv:3: column 2 \"y\": missing value \"NA\"; --missing omit leaves "
                           "out the rows with a missing value\n");
    const Outcome Omitted = Run({"stats", "gaps.csv", "--missing", "omit", "--format", "json", "--exact"});
    ASSERT_EQ(Omitted.Code, 0) << Omitted.Err;
    EXPECT_EQ(Omitted.Err, "parvelin-cli: note: 2 rows with a missing value left out, 3 used\n");
    EXPECT_NE(Omitted.Out.find("\"rowsUsed\": 3,\n  \"rowsOmitted\": 2,"), std::string::npos) << Omitted.Out;
    const Outcome Kept = Run({"stats", "kept.csv", "--format", "json", "--exact"});
    for (const char* Name : {"distCorr", "simCorr"}) {
        EXPECT_EQ(JsonMember(Omitted.Out, "exact", Name), JsonMember(Kept.Out, "exact", Name)) << Name;
        // Two missing members would compare as equal empty texts; this makes sure that there was
        // something to compare.
        EXPECT_NE(JsonMember(Kept.Out, "exact", Name), "") << Name;
    }
    // Without --missing omit the counts of rows used and omitted are not part of the output.
    EXPECT_EQ(Kept.Out.find("rowsUsed"), std::string::npos);
}

// A hostile file is refused as soon as its fault shows, with a message of a
// few dozen characters in which every byte is visible.
TEST_F(CliTest, HostileTablesAreRefusedAtOnceAndQuotedShortly) {
    std::string Escaped;
    for (int I = 0; I < 40; ++I) Escaped += "\\0";
    // The device gives NUL bytes without a line end and without an end. Only the limit on a cell's
    // length stops the reading, and the quotation is cut to forty bytes, each written as an
    // escape.
    const Outcome Zeros = Run({"stats", "/dev/zero"});
    EXPECT_EQ(Zeros.Code, 2);
    EXPECT_EQ(Zeros.Err, "parvelin-cli: /dev/zero:1: column 1: a cell longer than 65536 bytes, more than any number "
                         "needs: \"" + Escaped + "\xE2\x80\xA6\"\n");
    EXPECT_EQ(Zeros.Out, "");

    // Files of the test's own, in its directory.
    struct Case {
        std::string Name, Text, Message;
    };
    // The first line is ordinary and the second grows beyond 16 MiB. Its cells are short, so the
    // limit on the line is the one that applies and not that on a single cell.
    std::string Wide = "1 2\n";
    while (Wide.size() < (std::size_t(17) << 20)) Wide += "1 1 1 1 1 1 1 1 ";
    // The text with a NUL byte is built with an explicit length, because a string made from a
    // plain literal would end at that byte. Its literal is in two parts so that the 5 is not read
    // as part of the octal escape.
    const Case Cases[] = {
        {"wide.txt", Wide, "parvelin-cli: wide.txt:2: a line longer than 16777216 bytes, more than any table needs; is "
                           "this a table?"},
        {"long.txt", "1 2\n3 " + std::string(60000, 'x') + "\n",
         "parvelin-cli: long.txt:2: column 2: \"" + std::string(40, 'x') + "\xE2\x80\xA6\" is not a finite number"},
        {"nul.txt", std::string("1 2\n3\0" "5 4\n", 9), "parvelin-cli: nul.txt:2: column 1: \"3\\05\" is not a finite number"},
        {"escape.txt", "1 2\n3 \x1b[2J\n", "parvelin-cli: escape.txt:2: column 2: \"\\x1b[2J\" is not a finite number"},
    };
    for (const Case& C : Cases) {
        WriteFile(Dir / C.Name, C.Text);
        const Outcome Result = Run({"stats", C.Name});
        EXPECT_EQ(Result.Code, 2) << C.Name;
        EXPECT_EQ(Result.Err, C.Message + "\n");
        EXPECT_EQ(Result.Out, "");
    }
    // The literal is split after the byte-order mark, since the digit that follows would otherwise
    // count as part of the hexadecimal escape.
    WriteFile(Dir / "bom.txt", "\xEF\xBB\xBF" "1 2\n2 1\n3 3\n");
    const Outcome Marked = Run({"stats", "bom.txt", "--measure", "distance"});
    // With the mark taken as part of the first cell, that cell would be no number and the line
    // would be read as a header; the exit code alone shows only that the table is accepted.
    EXPECT_EQ(Marked.Code, 0) << Marked.Err;
}

// Ctrl-C while a table is still being read: from a pipe that never ends,
// once the tool has taken its first megabyte.
TEST_F(CliTest, CtrlCStopsTheReading) {
    const fs::path Pipe = Dir / "endless";
    ASSERT_EQ(mkfifo(Pipe.c_str(), 0600), 0);
    // When the tool ends, the next write into the pipe raises SIGPIPE, which would kill the test.
    // Ignored, it makes write fail and the writer's loop end.
    const auto PreviousPipeAction = std::signal(SIGPIPE, SIG_IGN);
    std::atomic<bool> Reading{false};
    std::thread Writer([&] {
        // Waits here until the tool opens the pipe for reading, hence the thread of its own.
        const int To = open(Pipe.c_str(), O_WRONLY);
        std::string Rows;
        for (int I = 0; I < 4096; ++I) Rows += "1 2\n";
        std::size_t Written = 0;
        // A block is 4096 rows of 4 bytes, 16384 bytes. The flag is set with the 65th block, the
        // first to take the total beyond 1048576. The pipe holds far less than that, so the tool
        // must have been reading.
        while (To >= 0 && write(To, Rows.data(), Rows.size()) > 0)
            if ((Written += Rows.size()) > (1 << 20)) Reading = true;
        // Also reached when the pipe could not be opened or the tool ended early. Without it Run
        // would wait for the flag for ever.
        Reading = true;
        if (To >= 0) close(To);
    });
    const Outcome Stopped = Run({"stats", "endless"}, {}, std::chrono::milliseconds(200), {SIGINT}, false, &Reading);
    // A writer still waiting for a reader (the tool ended before opening the
    // pipe) is let go.
    const int Release = open(Pipe.c_str(), O_RDONLY | O_NONBLOCK);
    // Opening without waiting and closing again is enough: the writer's open returns, its next
    // write finds no reader and fails, and the thread comes to its end.
    if (Release >= 0) close(Release);
    // The thread has to be finished before SIGPIPE gets its earlier treatment back, or a late
    // write could still end the test process.
    Writer.join();
    std::signal(SIGPIPE, PreviousPipeAction);
    EXPECT_EQ(Stopped.Code, 130);
    EXPECT_EQ(Stopped.Out, "");
    EXPECT_EQ(Stopped.Err, "parvelin-cli: interrupted\n");
}

// The tool stops on SIGTERM as on Ctrl-C and then dies by the signal it
// received; a SIGINT ignored at its start (nohup) stays ignored.
// The signals come late enough for a loaded machine to have started the
// tool (a signal before its handler is set kills it silently).
TEST_F(CliTest, SignalsEndTheToolAsTheShellExpects) {
    const std::vector<std::string> Long = {"run", "box", "--no-file", "--permutations", "1000000"};
    const Outcome Terminated = Run(Long, {}, std::chrono::milliseconds(1500), {SIGTERM});
    // SIGTERM has the number 15, so the code is 143. The message is the same as after Ctrl-C.
    EXPECT_EQ(Terminated.Code, 128 + SIGTERM);
    EXPECT_EQ(Terminated.Out, "");
    EXPECT_EQ(Terminated.Err, "parvelin-cli: interrupted\n");

    // SIGINT is sent after 1.5 seconds and must have no effect; SIGTERM follows after 3. Had the
    // first one stopped the tool, the code would be 130 instead of 143.
    const Outcome Ignoring = Run(Long, {}, std::chrono::milliseconds(1500), {SIGINT, SIGTERM}, true);
    EXPECT_EQ(Ignoring.Code, 128 + SIGTERM);
    EXPECT_EQ(Ignoring.Err, "parvelin-cli: interrupted\n");

    // Ctrl-C while the table's FIFO waits for a writer.
    ASSERT_EQ(mkfifo((Dir / "fifo").c_str(), 0600), 0);
    // Nobody ever opens this FIFO for writing, so the tool is still waiting in the opening itself
    // when the signal comes. The stop must work there too, before a single byte has been read.
    const Outcome Waiting = Run({"stats", "fifo"}, {}, std::chrono::milliseconds(1500));
    EXPECT_EQ(Waiting.Code, 130);
    EXPECT_EQ(Waiting.Out, "");
    EXPECT_EQ(Waiting.Err, "parvelin-cli: interrupted\n");
}

}  // namespace
}  // namespace parvelin
