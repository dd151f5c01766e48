// Scratch storage of the kernel fills and of the numbering of distinct
// distances, shared by the sides of one fast object, which serves one thread
// at a time: staging for the exponential batches (one per core), what went
// wrong in each row or distinct value, and the numbering's table.
#pragma once

#include <vector>

#include "core/OneBasedVector.h"
#include "fast/KernelRuns.h"
#include "fast/ValueNumbers.h"

namespace parvelin::fast {

struct FillScratch {
    KernelRun Runs[2];
    OneBasedVector<int> RowStatus;
    std::vector<int> KeyStatus;
    ValueNumbers Numbering;
};

}  // namespace parvelin::fast
