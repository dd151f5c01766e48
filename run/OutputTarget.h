// Where an output file (a sample file, a plot, a study's rows) goes. A
// symbolic link is followed to the file it ends at, which is replaced and
// keeps its name; anything but a regular file (a folder, a device, a FIFO, a
// socket) is never replaced, nor is a loop of links turned into a file.
#pragma once

#include <stdexcept>
#include <string>

namespace parvelin {

// Why an output cannot be written: what() is the reason as the tool says it
// after "cannot write FILE: ", Errno the system's error number for it.
class OutputError : public std::runtime_error {
public:
    OutputError(int Errno, const std::string& Reason) : std::runtime_error(Reason), Number(Errno) {}
    int Errno() const { return Number; }

private:
    int Number;
};

// The path Name's writer replaces: Name, or the end of its symbolic links
// (a link into an existing folder may name a file still to be made). An
// OutputError when that is no regular file, when the links loop, or when
// they lead into a folder that does not exist. A path whose own folders are
// missing is returned as it is, for the writer to report.
std::string OutputTarget(const std::string& Name);

// Whether two outputs' targets are one file, however their names spell it;
// false where a target is refused, which its writer reports.
bool SameOutput(const std::string& A, const std::string& B);

}  // namespace parvelin
