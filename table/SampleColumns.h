// The chosen columns of a table as a matrix of one side's coordinates, for
// every front end that turns a table into a sample.
#pragma once

#include "core/SampleView.h"
#include "table/SampleTable.h"

namespace parvelin {

// Columns First, First + Step, ... of the table, Count of them.
SampleMatrix TableColumns(const SampleTable& Table, int First, int Count, int Step = 1);

}  // namespace parvelin
