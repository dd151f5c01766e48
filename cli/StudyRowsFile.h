// The --out file of a study: opened, with its target checked, before the
// study starts; its header and each batch of finished rows are written
// whole to a temporary file beside the target, which replaces the target
// when the study ends or stops (run/ReplacingFile.h), so that an interrupted
// study leaves complete rows only and a failed write leaves the earlier file.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "run/ReplacingFile.h"
#include "run/Study.h"

namespace parvelin {

class StudyRowsFile {
public:
    // A std::runtime_error naming the file if it cannot be opened.
    StudyRowsFile(const std::string& Name, const StudyRequest& Request);
    // A study that stopped keeps the rows it finished.
    ~StudyRowsFile();
    StudyRowsFile(const StudyRowsFile&) = delete;
    StudyRowsFile& operator=(const StudyRowsFile&) = delete;

    void Append(const std::vector<StudyRow>& Rows);
    // Completes the file; a std::runtime_error if a write has failed.
    void Close();

private:
    void Write(const std::string& Text);

    std::string Name;
    const StudyRequest& Request;
    std::unique_ptr<ReplacingFile> File;
    std::string Error;  // the first failure, once a write failed
};

}  // namespace parvelin
