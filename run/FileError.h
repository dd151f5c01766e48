// Input/output errors of the sample files, with the messages and error
// numbers the user is shown.
#pragma once

#include <stdexcept>
#include <string>

namespace parvelin {

class FileError : public std::runtime_error {
public:
    FileError(int Number, const std::string& Message)
        : std::runtime_error(Message), ErrorNumber(Number) {}

    // 3 "Invalid filename", 4 "Too many open files", 5 "Access denied",
    // 101 "Disk Full"; any other failure carries the system's error number
    // in "Unknown Run-Time error : %3.3d".
    int Number() const { return ErrorNumber; }

private:
    int ErrorNumber;
};

// The error for a failed file operation that left Errno in errno.
FileError FileErrorFromErrno(int Errno);

}  // namespace parvelin
