/*
 * Checks the writers of numeric sample files byte by byte: first the fixed-width number field,
 * then the lines and sizes of the three file layouts, then what a write does to an existing file
 * and which message a failed one gives. The fixture's helpers build the matrices and turn a file's
 * contents or a caught error into a string to compare. The tests that change the locale or a
 * resource limit restore it before they compare, since that state belongs to the whole process and
 * later tests would inherit it.
 */
#include "run/SampleFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <cfloat>
#include <clocale>
#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "run/FileError.h"
#include "tests/support/FullDisk.h"
#include "tests/support/WorkingFolder.h"

namespace parvelin {
namespace {

struct FieldCase {
    Real Value;
    std::string Field;
};

// GoogleTest finds this overload by argument-dependent lookup when it prints a parameter. The
// quotes keep the leading blank of a positive field visible.
void PrintTo(const FieldCase& Case, std::ostream* Out) { *Out << '"' << Case.Field << '"'; }

class FormatsSampleField : public testing::TestWithParam<FieldCase> {};

// The width is one place for the minus sign or a blank, eight for the digits with their point,
// then E, the exponent's sign and four exponent digits: 1 + 8 + 1 + 1 + 4 = 15.
TEST_P(FormatsSampleField, InFifteenCharacters) {
    const std::string Field = SampleField(GetParam().Value);
    EXPECT_EQ(Field, GetParam().Field);
    EXPECT_EQ(Field.size(), 15u);
}

// The L suffixes matter: 1e-4000 as a double literal would already be zero before it reached the
// formatter. Negative zero has its own case because it compares equal to zero but must keep its
// sign.
INSTANTIATE_TEST_SUITE_P(
    Values, FormatsSampleField,
    testing::Values(FieldCase{0, " 0.000000E+0000"}, FieldCase{-0.0L, "-0.000000E+0000"},
                    FieldCase{1, " 1.000000E+0000"}, FieldCase{0.5L, " 5.000000E-0001"},
                    FieldCase{-0.25L, "-2.500000E-0001"}, FieldCase{1.0L / 999, " 1.001001E-0003"},
                    FieldCase{-1234.56789L, "-1.234568E+0003"},
                    // Carries into the exponent.
                    FieldCase{9.9999999L, " 1.000000E+0001"}, FieldCase{-0.99999996L, "-1.000000E+0000"},
                    // Exact ties round away from zero (printf would give ...566).
                    FieldCase{12345665, " 1.234567E+0007"}, FieldCase{-12345665, "-1.234567E+0007"},
                    FieldCase{9999999.5L, " 1.000000E+0007"},
                    // The full exponent range of Real.
                    FieldCase{1e300L, " 1.000000E+0300"}, FieldCase{1e-4000L, " 1.000000E-4000"},
                    FieldCase{LDBL_MAX, " 1.189731E+4932"}, FieldCase{LDBL_TRUE_MIN, " 3.645200E-4951"}));

// Each test works in a folder of its own as the current working directory,
// where the writers bind their bare file names.
class SampleFiles : public testing::Test {
protected:
    // Binary mode keeps each carriage return for the comparison. A file that cannot be opened
    // reads as an empty string, so a missing file shows up as a mismatch.
    static std::string Contents(const std::string& FN) {
        std::ifstream File(FN, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>());
    }

    // A sample whose rows i hold i / 7 and -i / 3 in every column.
    static std::unique_ptr<DataMatrix[]> Sample(int N) {
        // Rows and columns are filled from index 1, the way the writers read them. The two
        // matrices differ in sign and size, so swapped arguments show in the output: row 1 holds
        // 0.142857 and -0.333333.
        auto Matrices = std::make_unique<DataMatrix[]>(2);
        for (int I = 1; I <= N; ++I) {
            for (int K = 1; K <= MaxV; ++K) {
                Matrices[0][I][K] = static_cast<Real>(I) / 7;
                Matrices[1][I][K] = -static_cast<Real>(I) / 3;
            }
        }
        return Matrices;
    }

    // Only FileError becomes text; another exception passes through and fails the test. A write
    // that succeeds yields "no error", so an expected failure that does not come is reported as a
    // plain string mismatch.
    static std::string FailureOf(const std::function<void()>& Write) {
        try {
            Write();
        } catch (const FileError& Error) {
            return Error.what();
        }
        return "no error";
    }

    // Folder is bound to the path held by Here, so Here must stay declared first. Tests that
    // change directory still reach their folder through this path.
    WorkingFolder Here;
    const std::string& Folder = Here.Path();
};

TEST_F(SampleFiles, WriteTheGoldenBytes) {
    auto X = std::make_unique<DataMatrix>();
    auto Y = std::make_unique<DataMatrix>();
    (*X)[1][1] = 0;
    (*Y)[1][1] = 0;
    (*X)[2][1] = 1.0L / 999;
    (*Y)[2][1] = 1.0L / 999;
    (*X)[3][1] = -0.0L;
    (*Y)[3][1] = -1234.56789L;
    (*Y)[1][2] = 0.5L;
    (*Y)[2][2] = -0.25L;
    (*Y)[3][2] = 9.9999999L;

    // A blank precedes each field, so a positive number shows two blanks, the separator and the
    // empty sign place, while a negative one shows a blank and its minus.
    WriteTxt1("Line.txt", 3, *X, *Y);
    EXPECT_EQ(Contents("Line.txt"),
              "  0.000000E+0000  0.000000E+0000\r\n"
              "  1.001001E-0003  1.001001E-0003\r\n"
              " -0.000000E+0000 -1.234568E+0003\r\n");

    // The third field comes from column 2 of Y; its last value, 9.9999999, rounds up to
    // 1.000000E+0001.
    WriteTxt2("Paraboloid.txt", 3, *X, *Y);
    EXPECT_EQ(Contents("Paraboloid.txt"),
              "  0.000000E+0000  0.000000E+0000  5.000000E-0001\r\n"
              "  1.001001E-0003  1.001001E-0003 -2.500000E-0001\r\n"
              " -0.000000E+0000 -1.234568E+0003  1.000000E+0001\r\n");

    WriteTxt3("CmplxLinear.txt", 2, *X, *Y, *Y, *X);
    EXPECT_EQ(Contents("CmplxLinear.txt"),
              "  0.000000E+0000  0.000000E+0000  0.000000E+0000  0.000000E+0000\r\n"
              "  1.001001E-0003  1.001001E-0003  1.001001E-0003  1.001001E-0003\r\n");
}

TEST_F(SampleFiles, HaveOneLineOfFixedLengthPerObservation) {
    const auto Matrices = Sample(MaxN);
    WriteTxt1("Xshape.txt", MaxN, Matrices[0], Matrices[1]);
    WriteTxt2("Paraboloid.txt", 900, Matrices[0], Matrices[1]);
    WriteTxt3("CmplxLog.txt", 900, Matrices[0], Matrices[1], Matrices[0], Matrices[1]);
    EXPECT_EQ(Contents("Xshape.txt").size(), 68000u);
    EXPECT_EQ(Contents("Paraboloid.txt").size(), 45000u);
    const std::string Complex = Contents("CmplxLog.txt");
    ASSERT_EQ(Complex.size(), 59400u);
    // Line 900, the last: nothing follows its line end.
    EXPECT_EQ(Complex.substr(59400 - 66),
              "  1.285714E+0002 -3.000000E+0002  1.285714E+0002 -3.000000E+0002\r\n");
}

TEST_F(SampleFiles, ReplaceAnEarlierFile) {
    const auto Matrices = Sample(10);
    WriteTxt1("Line.txt", 10, Matrices[0], Matrices[1]);
    // Shorter than the first file and with the matrices swapped, so leftover old lines or old
    // values would both show.
    WriteTxt1("Line.txt", 1, Matrices[1], Matrices[0]);
    EXPECT_EQ(Contents("Line.txt"), " -3.333333E-0001  1.428571E-0001\r\n");
}

TEST_F(SampleFiles, KeepTheDecimalPointUnderAnyLocale) {
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
        GTEST_SKIP() << "the locale de_DE.UTF-8 is not generated (tools/install-deps.sh does it)";
    }
    const auto Matrices = Sample(1);
    WriteTxt1("Line.txt", 1, Matrices[0], Matrices[1]);
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(Contents("Line.txt"), "  1.428571E-0001 -3.333333E-0001\r\n");
}

TEST_F(SampleFiles, ReportAWorkingDirectoryThatNoLongerExists) {
    ASSERT_EQ(mkdir("gone", 0700), 0);
    ASSERT_EQ(chdir("gone"), 0);
    // The process now stands inside the folder, so it is removed by its full path. Linux allows
    // this, but no new file can be created there afterwards.
    ASSERT_EQ(rmdir((Folder + "/gone").c_str()), 0);
    const auto Matrices = Sample(1);
    EXPECT_EQ(FailureOf([&] { WriteTxt1("Line.txt", 1, Matrices[0], Matrices[1]); }),
              "Invalid filename");
}

// Root passes permission bits, but not an immutable file; where the file
// system has no such attribute, /sys refuses new files even to root.
TEST_F(SampleFiles, ReportAFileThatCannotBeWritten) {
    const auto Matrices = Sample(1);
    const int Existing = open("Line.txt", O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(Existing, 0);
    int Flags = 0;
    // The comma expression adds the flag only once the current flags have been read, so the other
    // attributes are kept. Setting it needs a privilege, so an ordinary user normally goes on to
    // the /sys branch.
    const bool Immutable = ioctl(Existing, FS_IOC_GETFLAGS, &Flags) == 0 &&
                           (Flags |= FS_IMMUTABLE_FL, ioctl(Existing, FS_IOC_SETFLAGS, &Flags) == 0);
    if (Immutable) {
        EXPECT_EQ(FailureOf([&] { WriteTxt1("Line.txt", 1, Matrices[0], Matrices[1]); }),
                  "Access denied");
        // An immutable file cannot be deleted even by root, so the flag must be cleared before the
        // folder can be cleaned up.
        Flags &= ~FS_IMMUTABLE_FL;
        ioctl(Existing, FS_IOC_SETFLAGS, &Flags);
    }
    close(Existing);
    if (Immutable) return;
    if (chdir("/sys") != 0 || access("Line.txt", F_OK) == 0) {
        GTEST_SKIP() << "neither an immutable file nor /sys is available to refuse a file";
    }
    EXPECT_EQ(FailureOf([&] { WriteTxt1("Line.txt", 1, Matrices[0], Matrices[1]); }),
              "Access denied");
}

TEST_F(SampleFiles, ReportAFullDisk) {
    ASSERT_EQ(mkdir("full", 0700), 0);
    const auto Matrices = Sample(MaxN);
    // A short file fails when it is closed, a long one at a write.
    const std::optional<std::string> Failures = OnAFullDisk(Folder + "/full", [&] {
        return FailureOf([&] { WriteTxt1("Small.txt", 1, Matrices[0], Matrices[1]); }) + "|" +
               FailureOf([&] { WriteTxt3("Large.txt", MaxN, Matrices[0], Matrices[1], Matrices[0], Matrices[1]); });
    });
    if (!Failures) GTEST_SKIP() << "the system gives no mount namespace for a small full file system";
    EXPECT_EQ(*Failures, "Disk Full|Disk Full");
}

// What is no regular file is never replaced: the window's words for it are
// those of a file it may not write.
TEST_F(SampleFiles, RefuseWhatIsNoRegularFile) {
    const auto Matrices = Sample(1);
    ASSERT_EQ(mkfifo("fifo", 0644), 0);
    ASSERT_EQ(symlink("fifo", "Line.txt"), 0);
    EXPECT_EQ(FailureOf([&] { WriteTxt1("Line.txt", 1, Matrices[0], Matrices[1]); }), "Access denied");
    ASSERT_EQ(unlink("Line.txt"), 0);
    // A link to itself never resolves; the system reports ELOOP, number 40 on Linux, which the
    // message shows as three digits.
    ASSERT_EQ(symlink("Line.txt", "Line.txt"), 0);
    EXPECT_EQ(FailureOf([&] { WriteTxt1("Line.txt", 1, Matrices[0], Matrices[1]); }), "Unknown Run-Time error : 040");
    struct stat Status;
    // lstat looks at the link itself, where stat would follow it and fail.
    ASSERT_EQ(lstat("Line.txt", &Status), 0);
    EXPECT_TRUE(S_ISLNK(Status.st_mode));
    ASSERT_EQ(stat("fifo", &Status), 0);
    EXPECT_TRUE(S_ISFIFO(Status.st_mode));
}

TEST_F(SampleFiles, ReportThatNoFileHandleIsLeft) {
    rlimit Saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &Saved), 0);
    // dup returns the lowest free descriptor, and the limit is one above the highest number
    // allowed. With 0 to 2 in use it returns 3, and a limit of 3 leaves nothing to open.
    const int Lowest = dup(0);
    ASSERT_GE(Lowest, 0);
    close(Lowest);
    rlimit Exhausted = Saved;
    Exhausted.rlim_cur = Lowest;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &Exhausted), 0);
    const auto Matrices = Sample(1);
    const std::string Failure =
        FailureOf([&] { WriteTxt1("Line.txt", 1, Matrices[0], Matrices[1]); });
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &Saved), 0);
    EXPECT_EQ(Failure, "Too many open files");
}

// A file size limit stops the writer half-way with a failure that has no
// message of its own (EFBIG); the earlier file stays whole and nothing of
// the failed one is left.
TEST_F(SampleFiles, KeepTheEarlierFileWholeOnAFailure) {
    const auto Matrices = Sample(1000);
    WriteTxt1("Line.txt", 1, Matrices[0], Matrices[1]);
    const std::string Earlier = Contents("Line.txt");
    rlimit Saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &Saved), 0);
    rlimit Limited = Saved;
    // Room for 100 lines of 34 bytes, 3400 in all, where the write needs 34000. Only the soft
    // limit is lowered, so it can be raised again without privilege.
    Limited.rlim_cur = 100 * 34;
    // By default this signal ends the process; ignored, it lets the write return EFBIG, number 27.
    const auto PreviousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &Limited), 0);
    const std::string Failure =
        FailureOf([&] { WriteTxt1("Line.txt", 1000, Matrices[0], Matrices[1]); });
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &Saved), 0);
    std::signal(SIGXFSZ, PreviousHandler);

    EXPECT_EQ(Failure, "Unknown Run-Time error : 027");
    EXPECT_EQ(Contents("Line.txt"), Earlier);
    int Entries = 0;
    // A temporary file left behind by the failed write would raise the count to 2.
    for (const auto& Entry : std::filesystem::directory_iterator(".")) Entries += Entry.is_regular_file();
    EXPECT_EQ(Entries, 1);
}

// A link keeps naming the file, which is replaced; the mode of a replaced
// file stays.
TEST_F(SampleFiles, ReplaceTheFileALinkNamesAndKeepItsMode) {
    const auto Matrices = Sample(2);
    WriteTxt1("Real.txt", 1, Matrices[0], Matrices[1]);
    ASSERT_EQ(chmod("Real.txt", 0640), 0);
    ASSERT_EQ(symlink("Real.txt", "Line.txt"), 0);
    WriteTxt1("Line.txt", 2, Matrices[0], Matrices[1]);
    struct stat Status;
    ASSERT_EQ(lstat("Line.txt", &Status), 0);
    EXPECT_TRUE(S_ISLNK(Status.st_mode));
    ASSERT_EQ(stat("Real.txt", &Status), 0);
    // The mask drops the file type and keeps the permission bits.
    EXPECT_EQ(Status.st_mode & 07777, 0640u);
    EXPECT_EQ(Contents("Real.txt").size(), 68u);
}

}  // namespace
}  // namespace parvelin
