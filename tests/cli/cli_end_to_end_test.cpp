// Runs the built parvelin-cli as a user would and checks what it prints,
// what it writes and how it exits.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/NumberText.h"
#include "cli/Report.h"
#include "fast/FastDistCorr.h"
#include "fast/FastSimCorr.h"
#include "stats/uDistCorrMath.h"
#include "stats/uSimCorrMath.h"

extern char** environ;

namespace parvelin {
namespace {

namespace fs = std::filesystem;

struct Outcome {
    int Code = -1;
    std::string Out;
    std::string Err;
};

std::string Contents(const fs::path& Path) {
    std::ifstream File(Path, std::ios::binary);
    std::ostringstream Text;
    Text << File.rdbuf();
    return Text.str();
}

void WriteFile(const fs::path& Path, const std::string& Text) {
    std::ofstream File(Path, std::ios::binary);
    File << Text;
}

// A fresh directory per test, removed afterwards.
class CliTest : public testing::Test {
protected:
    void SetUp() override {
        const testing::TestInfo* Info = testing::UnitTest::GetInstance()->current_test_info();
        Dir = fs::temp_directory_path() /
              ("parvelin-cli-" + std::string(Info->name()) + "-" + std::to_string(getpid()));
        fs::remove_all(Dir);
        fs::create_directories(Dir);
    }
    void TearDown() override { fs::remove_all(Dir); }

    // Runs the tool in Dir with standard output and error caught in files.
    Outcome Run(const std::vector<std::string>& Args, const fs::path& WorkDir = {}) {
        const fs::path OutPath = Dir / ".stdout", ErrPath = Dir / ".stderr";
        posix_spawn_file_actions_t Actions;
        posix_spawn_file_actions_init(&Actions);
        posix_spawn_file_actions_addopen(&Actions, 1, OutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&Actions, 2, ErrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addchdir_np(&Actions, (WorkDir.empty() ? Dir : WorkDir).c_str());
        std::vector<std::string> Words = {PARVELIN_CLI_PATH};
        Words.insert(Words.end(), Args.begin(), Args.end());
        std::vector<char*> Argv;
        for (std::string& Word : Words) Argv.push_back(Word.data());
        Argv.push_back(nullptr);
        pid_t Child = 0;
        Outcome Result;
        if (posix_spawn(&Child, PARVELIN_CLI_PATH, &Actions, nullptr, Argv.data(), environ) == 0) {
            int Status = 0;
            waitpid(Child, &Status, 0);
            Result.Code = WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status);
        }
        posix_spawn_file_actions_destroy(&Actions);
        Result.Out = Contents(OutPath);
        Result.Err = Contents(ErrPath);
        fs::remove(OutPath);
        fs::remove(ErrPath);
        return Result;
    }

    // The files a run left in Dir.
    std::vector<std::string> Files() const {
        std::vector<std::string> Names;
        for (const auto& Entry : fs::directory_iterator(Dir)) Names.push_back(Entry.path().filename().string());
        return Names;
    }

    fs::path Dir;
};

// The string value of Key in the JSON object Section ("results", "exact")
// of the tool's output; the tool writes one member per line.
std::string JsonMember(const std::string& Json, const std::string& Section, const std::string& Key) {
    const size_t Start = Json.find("\"" + Section + "\": {");
    const size_t At = Json.find("\"" + Key + "\": \"", Start);
    if (Start == std::string::npos || At == std::string::npos) return "";
    const size_t Value = Json.find('"', At + Key.size() + 2) + 1;
    return Json.substr(Value, Json.find('"', Value) - Value);
}

Real JsonReal(const std::string& Json, const std::string& Section, const std::string& Key) {
    const std::string Text = JsonMember(Json, Section, Key);
    EXPECT_FALSE(Text.empty()) << Section << "." << Key << " missing in\n" << Json;
    return std::strtold(Text.c_str(), nullptr);
}

TEST_F(CliTest, HelpForTheToolAndEachCommand) {
    for (const auto& Args : std::vector<std::vector<std::string>>{
             {"--help"}, {"-h"}, {"run", "--help"}, {"stats", "-h"}, {"stats", "x", "--bogus", "--help"}}) {
        const Outcome Result = Run(Args);
        EXPECT_EQ(Result.Code, 0) << Args.front();
        EXPECT_NE(Result.Out.find("Usage: parvelin-cli"), std::string::npos);
        EXPECT_NE(Result.Out.find("  2  a usage or input error"), std::string::npos);
        EXPECT_EQ(Result.Err, "");
    }
}

struct BadInput {
    std::vector<std::string> Args;
    std::string Table;  // written to t.txt when not empty
    int Code;
    std::string Message;  // the first line of standard error
};

TEST_F(CliTest, BadInputGivesItsMessageAndExitCodeAndNothingOnStandardOutput) {
    std::string TooMany;
    for (int I = 0; I <= MaxN; ++I) TooMany += "1 2\n";
    const BadInput Cases[] = {
        {{}, "", 2, "parvelin-cli: missing command (run or stats)"},
        {{"plot"}, "", 2, "parvelin-cli: unknown command \"plot\" (run or stats)"},
        {{"stats", "t.txt", "--bogus"}, "", 2, "parvelin-cli: unknown option --bogus"},
        {{"stats", "t.txt", "--alpha", "2,5"}, "", 2, "parvelin-cli: --alpha: \"2,5\" is an invalid float"},
        {{"stats", "t.txt", "--p", "0"}, "", 2, "parvelin-cli: --p: \"0\" is not a whole number from 1 to 10"},
        {{"stats", "t.txt", "--q", "11"}, "", 2, "parvelin-cli: --q: \"11\" is not a whole number from 1 to 10"},
        {{"stats", "missing.txt"}, "", 1, "parvelin-cli: cannot read missing.txt: No such file or directory"},
        {{"stats", "."}, "", 1, "parvelin-cli: cannot read .: it is a directory"},
        {{"stats", "t.txt"}, "1 2\n3 4\n\n5 6 7\n", 2, "parvelin-cli: t.txt:4: found 3 columns, but line 1 has 2"},
        {{"stats", "t.txt"}, "1 2\n3 abc\n", 2, "parvelin-cli: t.txt:2: column 2: \"abc\" is not a finite number"},
        {{"stats", "t.txt"}, "1 2\ninf 4\n", 2, "parvelin-cli: t.txt:2: column 1: \"inf\" is not a finite number"},
        {{"stats", "t.txt"}, "# one row\n1 2\n", 2,
         "parvelin-cli: t.txt: 1 rows of numbers; at least 2 observations are needed"},
        {{"stats", "t.txt"}, TooMany, 2,
         "parvelin-cli: t.txt:2001: more than 2000 rows; at most 2000 observations are supported"},
        {{"stats", "t.txt", "--q", "2"}, "1 2\n3 4\n", 2, "parvelin-cli: t.txt: 2 columns, but --p 1 --q 2 needs 3"},
        {{"stats", "t.txt", "--complex"}, "1 2 3\n3 4 5\n", 2,
         "parvelin-cli: t.txt: 3 columns, but --p 1 --q 1 --complex (a real and an imaginary column per "
         "coordinate) needs 4"},
        {{"stats", "t.txt", "--sx", "0"}, "1 2\n3 4\n5 7\n", 1, "parvelin-cli: Division by zero"},
    };
    for (const BadInput& Case : Cases) {
        if (!Case.Table.empty()) WriteFile(Dir / "t.txt", Case.Table);
        const Outcome Result = Run(Case.Args);
        EXPECT_EQ(Result.Code, Case.Code) << Case.Message;
        EXPECT_EQ(Result.Err.substr(0, Result.Err.find('\n')), Case.Message);
        EXPECT_EQ(Result.Out, "") << Case.Message;
        fs::remove(Dir / "t.txt");
    }
}

// Cells written in hexadecimal are read exactly, so the tool must give the
// library's results bit for bit.
TEST_F(CliTest, StatsOnHexadecimalCellsIsBitIdenticalToTheLibrary) {
    struct Sample {
        DataMatrix XRe{}, XIm{}, YRe{}, YIm{};
    };
    const auto S = std::make_unique<Sample>();
    const int N = 300;
    std::ostringstream Real2, Complex4;
    for (int I = 1; I <= N; ++I) {
        const Real T = static_cast<Real>(I) / 7;
        S->XRe[I][1] = std::sin(T);
        S->XIm[I][1] = std::cos(3 * T) / 3;
        S->YRe[I][1] = S->XRe[I][1] * S->XRe[I][1] + std::sin(11 * T) / 10;
        S->YIm[I][1] = std::log1p(T) / 7;
        Real2 << HexString(S->XRe[I][1]) << " " << HexString(S->YRe[I][1]) << "\n";
        Complex4 << HexString(S->XRe[I][1]) << "\t" << HexString(S->XIm[I][1]) << "\t" << HexString(S->YRe[I][1])
                 << "\t" << HexString(S->YIm[I][1]) << "\r\n";
    }
    WriteFile(Dir / "real.txt", Real2.str());
    WriteFile(Dir / "complex.txt", Complex4.str());
    const Real Alpha = 1.25L, SX = 0.3L, SY = 2.5L;

    const Outcome RealRun =
        Run({"stats", "real.txt", "--alpha", "1.25", "--sx", "0.3", "--sy", "2.5", "--format", "json", "--exact"});
    ASSERT_EQ(RealRun.Code, 0) << RealRun.Err;
    Real XY, XX, YY;
    const Real DistExpected = DistCorr(N, 1, 1, S->XRe, S->YRe);
    const Real SimExpected = SimCorr(N, 1, 1, Alpha, SX, SY, S->XRe, S->YRe, XY, XX, YY);
    EXPECT_EQ(DistExpected, fast::DistCorr(N, 1, 1, S->XRe, S->YRe));
    EXPECT_EQ(JsonReal(RealRun.Out, "exact", "distCorr"), DistExpected);
    EXPECT_EQ(JsonReal(RealRun.Out, "results", "distCorr"), DistExpected);
    EXPECT_EQ(JsonMember(RealRun.Out, "exact", "simCorr"), HexString(SimExpected));
    EXPECT_EQ(JsonMember(RealRun.Out, "results", "simCorr"), DecimalString(SimExpected));
    EXPECT_EQ(JsonMember(RealRun.Out, "inputs", "sx"), DecimalString(SX));

    const Outcome ComplexRun = Run({"stats", "complex.txt", "--complex", "--alpha", "1.25", "--sx", "0.3", "--sy",
                                    "2.5", "--format", "json", "--exact"});
    ASSERT_EQ(ComplexRun.Code, 0) << ComplexRun.Err;
    Real Tot, Re, Im, Covar;
    DistCoh(N, 1, 1, S->XRe, S->XIm, S->YRe, S->YIm, Tot, Re, Im);
    EXPECT_EQ(JsonReal(ComplexRun.Out, "exact", "distCohTot"), Tot);
    EXPECT_EQ(JsonReal(ComplexRun.Out, "exact", "distCohRe"), Re);
    EXPECT_EQ(JsonReal(ComplexRun.Out, "exact", "distCohIm"), Im);
    SimCoh(N, 1, 1, Alpha, SX, SY, S->XRe, S->XIm, S->YRe, S->YIm, Tot, Re, Im, Covar);
    EXPECT_EQ(JsonReal(ComplexRun.Out, "exact", "simCohTot"), Tot);
    EXPECT_EQ(JsonReal(ComplexRun.Out, "exact", "simCohRe"), Re);
    EXPECT_EQ(JsonReal(ComplexRun.Out, "exact", "simCohIm"), Im);

    const Outcome Text = Run({"stats", "real.txt", "--alpha", "1.25", "--sx", "0.3", "--sy", "2.5"});
    EXPECT_EQ(Text.Out, "distCorr: " + RealToStr(DistExpected, ".") + "\nsimCorr: " + RealToStr(SimExpected, ".") +
                            "\n");
}

}  // namespace
}  // namespace parvelin
