// An output file that replaces its path only once it is complete: it is
// written as a temporary file beside its target (run/OutputTarget.h) and
// renamed over it, so that a reader, or another run writing the same file at
// the same time, never sees a part of one output spliced with another, and a
// failure leaves the earlier file whole. A replaced file keeps its mode; one
// the user may not write stays refused, though its folder would let a new one
// take its place.
#pragma once

#include <cstdio>
#include <string>

#include "run/OutputTarget.h"

namespace parvelin {

class ReplacingFile {
public:
    // Checks the target and creates the temporary file; an OutputError if
    // either fails.
    explicit ReplacingFile(const std::string& Name);
    // Removes the temporary file unless it was committed.
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Buffered: a failure surfaces at the write that flushes, at Flush or
    // at Commit, as an OutputError.
    void Write(const std::string& Text);
    void Flush();
    // Closes the file and renames it over the target. Once only.
    void Commit();

private:
    int CreateTemporary();

    std::FILE* File = nullptr;
    std::string Target;     // the file the temporary replaces
    std::string Temporary;  // empty once renamed
};

}  // namespace parvelin
