// The "study" subcommand: a power study of one shape (run/Study.h) with a
// progress line, Ctrl-C, the --out rows and the --plot of the power curves.
#pragma once

#include <string>
#include <vector>

#include "cli/Tool.h"

namespace parvelin {

// Args are the arguments after "study"; returns what goes to standard output.
std::string StudyCommand(const std::vector<std::string>& Args, const ToolContext& Context, std::string& Err);

}  // namespace parvelin
