// The squared distances of a sample, numbered by distinct value. Samples on a
// grid or a line have few distinct distances (the 2000-point X-shape has a
// few thousand among two million pairs); then a kernel of the distance needs
// computing once per distinct value, and the same function of the same value
// gives the same bits as computing it pair by pair. The numbering depends on
// the sample only, so a scale fit builds it once and reuses it for every
// scale it tries.
#pragma once

#include <cstdint>

#include "core/uVecMat.h"

namespace parvelin::fast {

// At most this many distinct values (number 0 is the diagonal).
constexpr int MaxDistinct = 65535;

struct DistinctIndex {
    int N = 0;
    int Count = 0;               // numbers in use, the diagonal's 0 included
    std::uint16_t* Numbers = nullptr;  // N×N, packed N apart, symmetric
    Real* Values = nullptr;      // Values[k]: the squared distance numbered k

    // Row I (1-based) as a 1-based array of numbers.
    const std::uint16_t* Row(int I) const { return Numbers + static_cast<long>(I - 1) * N - 1; }
};

// Numbers the squared distances of the real sample (Im null) or the complex
// sample over coordinates 1..P into the storage of slot Slot; false when the
// sample has more than MaxDistinct distinct squared distances.
bool BuildDistinctIndex(int Slot, int N, int P, const DataMatrix& Re, const DataMatrix* Im, DistinctIndex& Index);

}  // namespace parvelin::fast
