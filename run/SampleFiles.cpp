#include "run/SampleFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "run/DecimalRounding.h"
#include "run/FileError.h"

namespace parvelin {

namespace {

constexpr int FieldDigits = 7;

// A buffered output file that raises a FileError as soon as the system
// reports a failure; buffered failures surface at the write that flushes or
// at Close. It replaces its path only once it is complete: it is written as
// a temporary file in the same folder and renamed over the path, so that a
// reader, or another run writing the same file at the same time, never sees
// a part of one sample spliced with another, and a failure leaves the
// earlier file whole. A path that names no regular file (a device such as
// /dev/null) is written in place; a symbolic link keeps pointing at the
// file it names, which is replaced.
class SampleFile {
public:
    explicit SampleFile(const std::string& FN) {
        struct stat Status;
        const bool Exists = stat(FN.c_str(), &Status) == 0;
        if (Exists && !S_ISREG(Status.st_mode)) {
            File = std::fopen(FN.c_str(), "wb");
            if (File == nullptr) throw FileErrorFromErrno(errno);
            return;
        }
        // A file the user may not write stays refused, though its folder
        // would let a new one take its place.
        if (Exists && access(FN.c_str(), W_OK) != 0) throw FileErrorFromErrno(errno);
        Target = FN;
        char Resolved[PATH_MAX];
        if (Exists && realpath(FN.c_str(), Resolved) != nullptr) Target = Resolved;
        const int Descriptor = CreateTemporary();
        if (Exists) fchmod(Descriptor, Status.st_mode & 07777);
        File = fdopen(Descriptor, "wb");
        if (File == nullptr) {
            const int Error = errno;
            close(Descriptor);
            unlink(Temporary.c_str());
            throw FileErrorFromErrno(Error);
        }
    }
    ~SampleFile() {
        if (File != nullptr) std::fclose(File);
        if (!Temporary.empty()) unlink(Temporary.c_str());
    }
    SampleFile(const SampleFile&) = delete;
    SampleFile& operator=(const SampleFile&) = delete;

    void Write(const std::string& Text) {
        if (std::fwrite(Text.data(), 1, Text.size(), File) != Text.size()) {
            throw FileErrorFromErrno(errno);
        }
    }

    void Close() {
        std::FILE* Closing = File;
        File = nullptr;
        if (std::fclose(Closing) != 0) throw FileErrorFromErrno(errno);
        if (Temporary.empty()) return;
        if (std::rename(Temporary.c_str(), Target.c_str()) != 0) throw FileErrorFromErrno(errno);
        Temporary.clear();
    }

private:
    // "FOLDER/.NAME.PID-K.part", created by this call alone; its mode is the
    // one a new file gets.
    int CreateTemporary() {
        const std::size_t Slash = Target.rfind('/');
        const std::string Folder = Slash == std::string::npos ? "" : Target.substr(0, Slash + 1);
        const std::string Name = Slash == std::string::npos ? Target : Target.substr(Slash + 1);
        const auto Clock = std::chrono::steady_clock::now().time_since_epoch().count();
        for (int K = 0;; ++K) {
            Temporary = Folder + "." + Name + "." + std::to_string(getpid()) + "-" + std::to_string(Clock) + "-" +
                        std::to_string(K) + ".part";
            const int Descriptor = open(Temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (Descriptor >= 0) return Descriptor;
            if (errno != EEXIST || K == 100) {
                const int Error = errno;
                Temporary.clear();
                throw FileErrorFromErrno(Error);
            }
        }
    }

    std::FILE* File = nullptr;
    std::string Target;     // the file the temporary replaces
    std::string Temporary;  // empty once renamed, or when written in place
};

struct Column {
    const DataMatrix& Matrix;
    int Index;
};

void WriteColumns(const std::string& FN, int N, std::initializer_list<Column> Columns) {
    SampleFile File(FN);
    for (int I = 1; I <= N; ++I) {
        for (const Column& Value : Columns) {
            File.Write(" ");
            File.Write(SampleField(Value.Matrix[I][Value.Index]));
        }
        File.Write("\r\n");
    }
    File.Close();
}

}  // namespace

std::string SampleField(Real Value) {
    const RoundedDecimal Rounded = Value == 0 ? RoundedDecimal{std::string(FieldDigits, '0'), 0}
                                              : RoundSignificant(std::fabs(Value), FieldDigits);
    char Exponent[16];
    std::snprintf(Exponent, sizeof Exponent, "%c%04d", Rounded.Exponent < 0 ? '-' : '+',
                  std::abs(Rounded.Exponent));
    return (std::signbit(Value) ? "-" : " ") + Rounded.Digits.substr(0, 1) + "." +
           Rounded.Digits.substr(1) + "E" + Exponent;
}

void WriteTxt1(const std::string& FN, int N, const DataMatrix& X, const DataMatrix& Y) {
    WriteColumns(FN, N, {{X, 1}, {Y, 1}});
}

void WriteTxt2(const std::string& FN, int N, const DataMatrix& X, const DataMatrix& Y) {
    WriteColumns(FN, N, {{X, 1}, {Y, 1}, {Y, 2}});
}

void WriteTxt3(const std::string& FN, int N, const DataMatrix& XRe, const DataMatrix& XIm,
               const DataMatrix& YRe, const DataMatrix& YIm) {
    WriteColumns(FN, N, {{XRe, 1}, {XIm, 1}, {YRe, 1}, {YIm, 1}});
}

}  // namespace parvelin
