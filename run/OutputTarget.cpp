/*
 * Finds the file that writing to a name would really replace, and tells whether two names lead to
 * the same one. OutputTarget follows symbolic links one at a time until it meets a regular file, a
 * path it cannot look up, or something it must refuse with an OutputError. SameOutput resolves
 * both names that way before it compares them.
 */
#include "run/OutputTarget.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace parvelin {
namespace {

// As many links as the system follows when it opens a path.
constexpr int MostLinks = 40;

// A bare name lies in "."; "/a" lies in "/", where cutting at the slash would leave an empty path.
std::string FolderOf(const std::string& Path) {
    const std::size_t Slash = Path.rfind('/');
    if (Slash == std::string::npos) return ".";
    return Slash == 0 ? "/" : Path.substr(0, Slash);
}

std::string LinkText(const std::string& Link) {
    std::vector<char> Text(PATH_MAX);
    // readlink writes no terminating zero, so the string is built from the returned length.
    const ssize_t Length = readlink(Link.c_str(), Text.data(), Text.size());
    if (Length < 0) throw OutputError(errno, std::strerror(errno));
    return std::string(Text.data(), static_cast<std::size_t>(Length));
}

std::string KindOf(mode_t Mode) {
    if (S_ISDIR(Mode)) return "a directory";
    if (S_ISCHR(Mode) || S_ISBLK(Mode)) return "a device";
    if (S_ISFIFO(Mode)) return "a FIFO";
    if (S_ISSOCK(Mode)) return "a socket";
    return "not a regular file";
}

// Path with its folder spelled from the root, for comparison.
std::string Canonical(const std::string& Path) {
    char Folder[PATH_MAX];
    // Only the folder goes through realpath, since the file itself may not exist yet.
    if (realpath(FolderOf(Path).c_str(), Folder) == nullptr) return Path;
    const std::size_t Slash = Path.rfind('/');
    return std::string(Folder) + "/" + (Slash == std::string::npos ? Path : Path.substr(Slash + 1));
}

}  // namespace

std::string OutputTarget(const std::string& Name) {
    std::string Path = Name;
    for (int Links = 0;; ++Links) {
        struct stat Status;
        // lstat reports on the link itself; stat would go straight to its end.
        if (lstat(Path.c_str(), &Status) != 0) {
            const int Error = errno;
            if (Error == ELOOP) throw OutputError(ELOOP, "its symbolic links form a loop");
            // A missing file is fine when Name is no link. After a link, the folder is checked
            // first, so that the message can name where the link leads.
            if (Error != ENOENT || Links == 0) return Path;
            struct stat Folder;
            if (stat(FolderOf(Path).c_str(), &Folder) != 0 || !S_ISDIR(Folder.st_mode))
                throw OutputError(ENOENT, "it is a symbolic link to " + Path + ", in a folder that does not exist");
            return Path;
        }
        if (S_ISREG(Status.st_mode)) return Path;
        if (!S_ISLNK(Status.st_mode)) {
            const std::string Kind = KindOf(Status.st_mode);
            const std::string Reason = "it is " + (Links == 0 ? Kind : "a symbolic link to " + Kind);
            throw OutputError(S_ISDIR(Status.st_mode) ? EISDIR : EPERM, Reason);
        }
        // Links counts the links already followed: 40 are followed and a 41st is refused, which
        // also ends a loop.
        if (Links == MostLinks) throw OutputError(ELOOP, "its symbolic links form a loop");
        const std::string Text = LinkText(Path);
        // A relative link names a path from its own folder.
        Path = Text.front() == '/' || Path.find('/') == std::string::npos ? Text : FolderOf(Path) + "/" + Text;
    }
}

bool SameOutput(const std::string& A, const std::string& B) {
    std::string TargetA, TargetB;
    try {
        TargetA = OutputTarget(A);
        TargetB = OutputTarget(B);
    } catch (const OutputError&) {
        return false;
    }
    struct stat StatusA, StatusB;
    // Device and inode together identify an existing file, so two hard links to it count as the
    // same. If either lookup fails, the spelled paths are compared.
    if (stat(TargetA.c_str(), &StatusA) == 0 && stat(TargetB.c_str(), &StatusB) == 0)
        return StatusA.st_dev == StatusB.st_dev && StatusA.st_ino == StatusB.st_ino;
    return Canonical(TargetA) == Canonical(TargetB);
}

}  // namespace parvelin
