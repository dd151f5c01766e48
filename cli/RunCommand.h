// The "run" subcommand: one experiment through the runs of the window, with
// the options standing in for the window's fields.
#pragma once

#include "run/Run.h"
#include "cli/CliOptions.h"
#include "cli/CommandWatch.h"
#include "cli/Report.h"

namespace parvelin {

// Runs the shape's experiment: the same steps, sample file and fit as its
// button. The options must have been checked (ParseRunOptions). A directory
// that cannot be entered, or a sample file that names no regular file, is a
// FileError before anything runs; other errors of
// the run escape as they are raised: FileError for the sample file,
// FloatError for the computations. The watch's observer hears of every step.
Report RunShape(const RunOptions& Options, CommandWatch& Watch);

// Where the sample file of the run goes: DIR/FileName, or FileName in the
// working directory.
std::string SampleFilePath(const RunOptions& Options);

}  // namespace parvelin
