// The "run" subcommand: one experiment through the window's run engine, with
// the options standing in for the window's fields.
#pragma once

#include "cli/CliOptions.h"
#include "cli/Report.h"

namespace parvelin {

// Runs the shape's experiment: the same steps, sample file and fit as its
// button. The options must have been checked (ParseRunOptions). With a
// directory the process moves into it for good, as the engine writes into the
// working directory. Errors of the run escape as they are raised: FileError
// for the sample file (or a directory that cannot be entered), FloatError for
// the computations.
Report RunShape(const RunOptions& Options);

// Where the sample file of the run goes: DIR/FileName, or FileName in the
// working directory.
std::string SampleFilePath(const RunOptions& Options);

}  // namespace parvelin
