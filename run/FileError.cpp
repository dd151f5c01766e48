#include "run/FileError.h"

#include <cerrno>
#include <cstdio>

namespace parvelin {

FileError FileErrorFromErrno(int Errno) {
    switch (Errno) {
        // The writers take a bare name, so a missing path means the working
        // directory itself has gone.
        case ENOENT:
        case ENOTDIR:
        case ENAMETOOLONG:
            return FileError(3, "Invalid filename");
        case EMFILE:
        case ENFILE:
            return FileError(4, "Too many open files");
        case EACCES:
        case EPERM:
        case EROFS:
        case ETXTBSY:
        case EISDIR:
            return FileError(5, "Access denied");
        case ENOSPC:
        case EDQUOT:
            return FileError(101, "Disk Full");
        default: {
            char Message[64];
            std::snprintf(Message, sizeof Message, "Unknown Run-Time error : %3.3d", Errno);
            return FileError(Errno, Message);
        }
    }
}

}  // namespace parvelin
