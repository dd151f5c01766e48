// The "stats" subcommand: both measures on a table of the user's own data.
#pragma once

#include "app/Run.h"
#include "cli/CliOptions.h"
#include "cli/Report.h"
#include "cli/SampleTable.h"

namespace parvelin {

// Checks that the table has the columns the options ask for (a
// TableFormatError otherwise), then computes the distance and the similarity
// measure, or fits the scales. Computation errors escape as FloatError.
Report TableStatistics(const StatsOptions& Options, const SampleTable& Table);
// The same, and the observer hears of the sample (X and Y as taken from
// the table) and of each result as a run's observer does.
Report TableStatistics(const StatsOptions& Options, const SampleTable& Table, RunObserver& Observer);

}  // namespace parvelin
