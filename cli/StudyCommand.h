// The "study" subcommand: a power study of one shape (run/Study.h) with a
// progress line, Ctrl-C, the --out rows and the --plot of the power curves.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "cli/Tool.h"

namespace parvelin {

// Args are the arguments after "study"; the report goes to Out, and a --plot
// file is completed only once Out has taken it.
void StudyCommand(const std::vector<std::string>& Args, const ToolContext& Context, std::string& Err,
                  const std::function<void(const std::string&)>& Out);

}  // namespace parvelin
