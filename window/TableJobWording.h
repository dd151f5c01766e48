// The table dialog's words for what the table job tells: its failures, with
// the dialog's own controls as the way out, and its progress as one bar and
// a named step.
#pragma once

#include <QString>
#include <QWidget>
#include <exception>

#include "window/BackgroundJob.h"
#include "window/TableJob.h"

namespace parvelin {

// The message of a failure of reading or analysing the table.
QString TableJobMessage(std::exception_ptr Error);

// The status of a table's job once it ended ("Finished", "Cancelled" or
// "Failed"); a failure other than a cancel is shown in a plain box over Parent.
QString EndedJobStatus(QWidget* Parent, std::exception_ptr Failure);

// The job's progress as a share of the whole job: the measures take the
// first tenth when permutation tests follow, the tests the rest, one after
// another; the scale fit cannot tell its share.
ShownProgress TableJobShown(const TableJobProgress& Now);

// "Running: permutation 120 of 199, about 2 min left".
QString ProgressLine(const ShownProgress& Now, qint64 MsLeft);

}  // namespace parvelin
