// The stats command's words for what its analysis job tells: the notes of a
// table and of the measures' zeros, and the refusals of the table's size and
// layout, each naming the options that change them.
#pragma once

#include <string>

#include "run/AnalysisChecks.h"
#include "run/AnalysisNotes.h"
#include "cli/CliOptions.h"

namespace parvelin {

std::string NoteText(const AnalysisNote& Note, const StatsOptions& Options);

// A fault of the options, as the tool refuses it.
std::string FaultText(AnalysisFault Fault, const AnalysisOptions& Options);

// The error the tool reports for a refusal: a UsageError, or a
// TableFormatError for a table with too few columns.
[[noreturn]] void ThrowRefusal(const Refusal& Refused, const StatsOptions& Options);

}  // namespace parvelin
