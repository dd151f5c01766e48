/*
 * Output goes to a temporary file in the target's own folder, and a rename then puts it in the
 * target's place. The constructor creates and opens it, Write and Flush fill it, and Commit closes
 * and renames it. A non-empty Temporary tells the destructor that a file is still to be removed, a
 * non-null File that a stream is still to be closed.
 */
#include "run/ReplacingFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace parvelin {
namespace {

OutputError SystemError(int Errno) { return OutputError(Errno, std::strerror(Errno)); }

}  // namespace

ReplacingFile::ReplacingFile(const std::string& Name) : Target(OutputTarget(Name)) {
    struct stat Status;
    const bool Exists = stat(Target.c_str(), &Status) == 0;
    if (Exists && access(Target.c_str(), W_OK) != 0) throw SystemError(errno);
    const int Descriptor = CreateTemporary();
    if (Exists) fchmod(Descriptor, Status.st_mode & 07777);
    File = fdopen(Descriptor, "wb");
    if (File == nullptr) {
        // The destructor does not run when a constructor throws, so descriptor and file are
        // released here. errno is saved first because close and unlink may change it.
        const int Error = errno;
        close(Descriptor);
        unlink(Temporary.c_str());
        throw SystemError(Error);
    }
}

ReplacingFile::~ReplacingFile() {
    if (File != nullptr) std::fclose(File);
    if (!Temporary.empty()) unlink(Temporary.c_str());
}

void ReplacingFile::Write(const std::string& Text) {
    if (std::fwrite(Text.data(), 1, Text.size(), File) != Text.size()) throw SystemError(errno);
}

void ReplacingFile::Flush() {
    if (std::fflush(File) != 0) throw SystemError(errno);
}

void ReplacingFile::Commit() {
    std::FILE* Closing = File;
    // Cleared before the close: fclose ends the stream even when it fails, and the destructor must
    // not close it again.
    File = nullptr;
    if (std::fclose(Closing) != 0) throw SystemError(errno);
    if (std::rename(Temporary.c_str(), Target.c_str()) != 0) throw SystemError(errno);
    Temporary.clear();
}

// "FOLDER/.NAME.PID-CLOCK-K.part", created by this call alone; its mode is
// the one a new file gets.
int ReplacingFile::CreateTemporary() {
    const std::size_t Slash = Target.rfind('/');
    const std::string Folder = Slash == std::string::npos ? "" : Target.substr(0, Slash + 1);
    const std::string Name = Slash == std::string::npos ? Target : Target.substr(Slash + 1);
    const auto Clock = std::chrono::steady_clock::now().time_since_epoch().count();
    // O_EXCL makes open fail with EEXIST on a name already taken, and the next K is tried, up to
    // 100. Another error ends the loop at once.
    for (int K = 0;; ++K) {
        Temporary = Folder + "." + Name + "." + std::to_string(getpid()) + "-" + std::to_string(Clock) + "-" +
                    std::to_string(K) + ".part";
        const int Descriptor = open(Temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (Descriptor >= 0) return Descriptor;
        if (errno != EEXIST || K == 100) {
            const int Error = errno;
            Temporary.clear();
            throw SystemError(Error);
        }
    }
}

}  // namespace parvelin
