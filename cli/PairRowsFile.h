// The --out file of the matrix command: opened, with its target checked,
// before any pair is computed; each finished pair's row is written whole to
// a temporary file beside the target, which replaces the target if the
// command stops (run/ReplacingFile.h), so that an interrupted command leaves
// complete rows only. Once every pair is known, the file is written again
// with the rows' adjusted p-values.
#pragma once

#include <memory>
#include <string>

#include "run/ReplacingFile.h"

namespace parvelin {

class PairRowsFile {
public:
    // A std::runtime_error naming the file if it cannot be opened.
    PairRowsFile(const std::string& Name, const std::string& Header);
    // A command that stopped keeps the rows it finished.
    ~PairRowsFile();
    PairRowsFile(const PairRowsFile&) = delete;
    PairRowsFile& operator=(const PairRowsFile&) = delete;

    void Append(const std::string& Rows);
    // Replaces the target with Complete, the whole file; a std::runtime_error
    // if a write has failed.
    void Close(const std::string& Complete);

private:
    std::string Name;
    std::unique_ptr<ReplacingFile> File;
    std::string Error;  // the first failure, once a write failed
};

}  // namespace parvelin
