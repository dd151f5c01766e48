#include "cli/PairRowsFile.h"

#include <stdexcept>

namespace parvelin {
namespace {

std::runtime_error CannotWrite(const std::string& Name, const std::string& Reason) {
    return std::runtime_error("cannot write " + Name + ": " + Reason);
}

}  // namespace

PairRowsFile::PairRowsFile(const std::string& Name, const std::string& Header) : Name(Name) {
    try {
        File = std::make_unique<ReplacingFile>(Name);
    } catch (const OutputError& Failure) {
        throw CannotWrite(Name, Failure.what());
    }
    Append(Header);
}

PairRowsFile::~PairRowsFile() {
    if (File == nullptr || !Error.empty()) return;
    try {
        File->Commit();
    } catch (const OutputError&) {
        // The command's own failure is the one reported.
    }
}

void PairRowsFile::Append(const std::string& Rows) {
    if (!Error.empty()) return;
    try {
        // Rows are whole when the file is committed; nothing reads it before.
        File->Write(Rows);
    } catch (const OutputError& Failure) {
        Error = Failure.what();
    }
}

void PairRowsFile::Close(const std::string& Complete) {
    // The rows written as they finished give way to the complete file.
    const std::unique_ptr<ReplacingFile> Partial = std::move(File);
    if (!Error.empty()) throw CannotWrite(Name, Error);
    try {
        ReplacingFile Whole(Name);
        Whole.Write(Complete);
        Whole.Commit();
    } catch (const OutputError& Failure) {
        throw CannotWrite(Name, Failure.what());
    }
}

}  // namespace parvelin
