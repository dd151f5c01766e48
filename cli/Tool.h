// The whole tool behind main: dispatches the subcommand and turns every
// error into its message and exit code.
#pragma once

#include <string>
#include <vector>

namespace parvelin {

enum ExitCode {
    ExitSuccess = 0,
    ExitFailure = 1,  // a computation error, a file that cannot be read or written
    ExitUsage = 2,    // a bad option or value, a bad table
};

// Args are the arguments after the program name. What is meant for standard
// output goes to Out, messages to Err; on an error Out stays empty.
int ParvelinCli(const std::vector<std::string>& Args, std::string& Out, std::string& Err);

}  // namespace parvelin
