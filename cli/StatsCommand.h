// The "stats" subcommand: both measures on a table of the user's own data.
#pragma once

#include "run/Run.h"
#include "cli/CliOptions.h"
#include "cli/CommandWatch.h"
#include "cli/Report.h"
#include "cli/SampleTable.h"

namespace parvelin {

// Checks that the table has the columns the options ask for (a
// TableFormatError otherwise), then computes the distance and the similarity
// measure, or fits the scales; the watch's observer hears of the sample (as
// taken from the table) and of each result. Computation errors escape as
// FloatError.
Report TableStatistics(const StatsOptions& Options, const SampleTable& Table, CommandWatch& Watch);

}  // namespace parvelin
