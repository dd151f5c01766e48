// The texts of --help: for the tool and for each subcommand.
#pragma once

#include <string>

namespace parvelin {

// Commands: the lines of the command list.
std::string ToolHelp(const std::string& Commands);
std::string RunHelp();
std::string StatsHelp();
std::string StudyHelp();

}  // namespace parvelin
