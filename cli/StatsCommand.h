// The "stats" subcommand: both measures on a table of the user's own data.
#pragma once

#include "run/Run.h"
#include "cli/CliOptions.h"
#include "cli/CommandWatch.h"
#include "cli/Report.h"
#include "table/SampleTable.h"
#include "table/TableErrors.h"
#include "table/TableReader.h"

namespace parvelin {

// Checks that the table has the columns the options ask for (a
// TableFormatError otherwise), then computes the distance and the similarity
// measure, or fits the scales; the watch's observer hears of the sample (as
// taken from the table) and of each result. Computation errors escape as
// FloatError.
// The columns the options take: --x and --y, or the first P and the next Q
// (pairs of columns with --complex), every column of such a table a number.
ColumnRequest StatsColumns(const StatsOptions& Options);

// With --x and --y, P and Q are the numbers of columns each lists (their
// halves for complex coordinates); a UsageError where that gives no layout
// the options allow.
StatsOptions WithTableLayout(StatsOptions Options, const SampleTable& Table);

Report TableStatistics(const StatsOptions& Options, SampleTable Table, CommandWatch& Watch);

}  // namespace parvelin
