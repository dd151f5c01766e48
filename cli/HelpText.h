// The texts of --help: for the tool and for each subcommand.
#pragma once

#include <string>

namespace parvelin {

std::string ToolHelp();
std::string RunHelp();
std::string StatsHelp();

}  // namespace parvelin
