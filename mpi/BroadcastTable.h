// A table read by rank 0 alone and sent to every rank: one reading of the
// file, however many ranks share a file system (or none).
#pragma once

#include <functional>

#include "mpi/RankMessages.h"
#include "table/SampleTable.h"

namespace parvelin {

// On rank 0 calls Read (its errors escape there, and rank 0 ends the job);
// on the others receives what rank 0 read, or raises Cancelled (of another process) when rank 0
// failed.
SampleTable BroadcastTable(const std::function<SampleTable()>& Read, RankMessages& Messages);

}  // namespace parvelin
