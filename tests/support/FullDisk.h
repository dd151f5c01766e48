// A full disk for the tests of write failures: a child process gets a mount
// namespace of its own with a tmpfs of a few kilobytes, filled up, as its
// working folder. Outputs refuse devices, so /dev/full cannot stand in.
#pragma once

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace parvelin {

namespace full_disk {

inline bool WriteAll(const std::string& Path, const std::string& Text) {
    const int File = open(Path.c_str(), O_WRONLY);
    if (File < 0) return false;
    const bool Written = write(File, Text.data(), Text.size()) == static_cast<ssize_t>(Text.size());
    close(File);
    return Written;
}

// Enters a user and mount namespace (the user's id kept as root's there)
// and mounts the full tmpfs on Folder; false where the system refuses.
inline bool MountFull(const std::string& Folder) {
    const uid_t User = geteuid();
    const gid_t Group = getegid();
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    WriteAll("/proc/self/setgroups", "deny");
    if (!WriteAll("/proc/self/uid_map", "0 " + std::to_string(User) + " 1") ||
        !WriteAll("/proc/self/gid_map", "0 " + std::to_string(Group) + " 1"))
        return false;
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    if (mount("tmpfs", Folder.c_str(), "tmpfs", 0, "size=16k") != 0 || chdir(Folder.c_str()) != 0) return false;
    const int Filler = open("filler", O_WRONLY | O_CREAT, 0644);
    const std::vector<char> Block(4096);
    while (write(Filler, Block.data(), Block.size()) > 0) {
    }
    close(Filler);
    return true;
}

}  // namespace full_disk

// What Do returns when run on a full disk, in a child process with Folder
// (an empty folder) as its working folder; nothing where the system gives
// no namespace to mount it in.
inline std::optional<std::string> OnAFullDisk(const std::string& Folder, const std::function<std::string()>& Do) {
    int Pipe[2];
    if (pipe(Pipe) != 0) return std::nullopt;
    const pid_t Child = fork();
    if (Child == 0) {
        close(Pipe[0]);
        const std::string Said = full_disk::MountFull(Folder) ? "+" + Do() : "-";
        const ssize_t Ignored = write(Pipe[1], Said.data(), Said.size());
        (void)Ignored;
        _exit(0);
    }
    close(Pipe[1]);
    std::string Said;
    char Buffer[256];
    for (ssize_t Got; (Got = read(Pipe[0], Buffer, sizeof Buffer)) > 0;) Said.append(Buffer, static_cast<std::size_t>(Got));
    close(Pipe[0]);
    waitpid(Child, nullptr, 0);
    if (Said.empty() || Said[0] != '+') return std::nullopt;
    return Said.substr(1);
}

}  // namespace parvelin
