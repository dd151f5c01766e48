// N×N work storage of the fast statistics, reserved once per process. The
// matrices are mapped on first use and backed by huge pages where the system
// allows it, so the first statistic of a process does not pay a page fault
// per 4 KB of a 64 MB matrix.
#pragma once

#include "core/uVecMat.h"

namespace parvelin::fast {

constexpr int WorkMatrixCount = 6;

// Work matrix Slot (0 .. WorkMatrixCount − 1); always the same storage.
DistMatrix& WorkMatrix(int Slot);

}  // namespace parvelin::fast
