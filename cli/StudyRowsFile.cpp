#include "cli/StudyRowsFile.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "cli/StudyReport.h"

namespace parvelin {
namespace {

std::runtime_error CannotWrite(const std::string& Name, int Errno) {
    return std::runtime_error("cannot write " + Name + ": " + std::strerror(Errno));
}

}  // namespace

StudyRowsFile::StudyRowsFile(const std::string& Name, const StudyRequest& Request) : Name(Name), Request(Request) {
    File = std::fopen(Name.c_str(), "w");
    if (File == nullptr) throw CannotWrite(Name, errno);
    Write(StudyCsvHeader());
}

StudyRowsFile::~StudyRowsFile() {
    if (File != nullptr) std::fclose(File);
}

void StudyRowsFile::Write(const std::string& Text) {
    if (Error != 0) return;
    if (std::fwrite(Text.data(), 1, Text.size(), File) != Text.size() || std::fflush(File) != 0) Error = errno;
}

void StudyRowsFile::Append(const std::vector<StudyRow>& Rows) { Write(StudyCsvRows(Request, Rows)); }

void StudyRowsFile::Close() {
    const int Closed = std::fclose(File) == 0 ? 0 : errno;
    File = nullptr;
    if (Error != 0) throw CannotWrite(Name, Error);
    if (Closed != 0) throw CannotWrite(Name, Closed);
}

}  // namespace parvelin
