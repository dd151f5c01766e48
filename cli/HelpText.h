// The texts of --help: for the tool and for each subcommand.
#pragma once

#include <string>

namespace parvelin {

// Program: the tool's name as its usage lines say it; Commands: the lines of
// the command list.
std::string ToolHelp(const std::string& Program, const std::string& Commands);
std::string RunHelp(const std::string& Program);
std::string StatsHelp(const std::string& Program);
std::string StudyHelp(const std::string& Program);
std::string MatrixHelp(const std::string& Program);

}  // namespace parvelin
