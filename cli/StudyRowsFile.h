// The --out file of a study: its header is written when it is opened, before
// the study starts, and each batch of finished rows is written and flushed
// whole, so that an interrupted study leaves complete rows only.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "run/Study.h"

namespace parvelin {

class StudyRowsFile {
public:
    // A std::runtime_error naming the file if it cannot be opened.
    StudyRowsFile(const std::string& Name, const StudyRequest& Request);
    ~StudyRowsFile();
    StudyRowsFile(const StudyRowsFile&) = delete;
    StudyRowsFile& operator=(const StudyRowsFile&) = delete;

    void Append(const std::vector<StudyRow>& Rows);
    // Closes the file; a std::runtime_error if a write has failed.
    void Close();

private:
    void Write(const std::string& Text);

    std::string Name;
    const StudyRequest& Request;
    std::FILE* File = nullptr;
    int Error = 0;  // errno of the first failed write
};

}  // namespace parvelin
