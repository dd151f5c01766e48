// A table read by rank 0 alone and sent to every rank: one reading of the
// file, however many ranks share a file system (or none).
#pragma once

#include <string>

#include "cli/SampleTable.h"

namespace parvelin {

// On rank 0 reads Path (its errors escape there, and rank 0 ends the job);
// on the others receives what rank 0 read.
SampleTable BroadcastTable(const std::string& Path, int Rank);

}  // namespace parvelin
