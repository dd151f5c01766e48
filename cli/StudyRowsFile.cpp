/*
 * Writes a study's rows as CSV, the header from the constructor and then each batch, flushed as it
 * comes. The first write failure is stored, later writes are skipped, and Close throws it.
 */
#include "cli/StudyRowsFile.h"

#include <stdexcept>

#include "cli/StudyReport.h"

namespace parvelin {
namespace {

std::runtime_error CannotWrite(const std::string& Name, const std::string& Reason) {
    return std::runtime_error("cannot write " + Name + ": " + Reason);
}

}  // namespace

// Request is kept by reference and must outlive this object.
StudyRowsFile::StudyRowsFile(const std::string& Name, const StudyRequest& Request) : Name(Name), Request(Request) {
    try {
        File = std::make_unique<ReplacingFile>(Name);
    } catch (const OutputError& Failure) {
        throw CannotWrite(Name, Failure.what());
    }
    Write(StudyCsvHeader());
}

StudyRowsFile::~StudyRowsFile() {
    // File is null once Close has run; after a failed write nothing is committed.
    if (File == nullptr || !Error.empty()) return;
    try {
        File->Commit();
    } catch (const OutputError&) {
        // The study's own failure is the one reported.
    }
}

void StudyRowsFile::Write(const std::string& Text) {
    if (!Error.empty()) return;
    try {
        File->Write(Text);
        File->Flush();
    } catch (const OutputError& Failure) {
        Error = Failure.what();
    }
}

void StudyRowsFile::Append(const std::vector<StudyRow>& Rows) { Write(StudyCsvRows(Request, Rows)); }

void StudyRowsFile::Close() {
    // File is emptied first, so the destructor cannot commit again if this throws.
    const std::unique_ptr<ReplacingFile> Closing = std::move(File);
    if (!Error.empty()) throw CannotWrite(Name, Error);
    try {
        Closing->Commit();
    } catch (const OutputError& Failure) {
        throw CannotWrite(Name, Failure.what());
    }
}

}  // namespace parvelin
