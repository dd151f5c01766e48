// The squared distances of a sample, numbered by distinct value. Samples on a
// grid or a line have few distinct distances (the 2000-point X-shape has a
// few thousand among two million pairs); then a kernel of the distance needs
// computing once per distinct value, and the same function of the same value
// gives the same bits as computing it pair by pair. The numbering depends on
// the sample only, so a scale fit builds it once and reuses it for every
// scale it tries. A sample with more distinct values than 16-bit numbers can
// hold has no index: its kernels are computed pair by pair into a matrix.
#pragma once

#include <cstdint>
#include <vector>

#include "core/SampleView.h"
#include "core/SquareMatrix.h"
#include "core/uVecMat.h"
#include "fast/TwoShares.h"
#include "fast/ValueNumbers.h"

namespace parvelin::fast {

struct DistinctIndex {
    int N = 0;
    int Count = 0;                          // numbers in use, the diagonal's 0 included
    SquareMatrix<std::uint16_t> Numbers;    // N×N, symmetric
    std::vector<Real> Values;               // Values[k]: the squared distance numbered k

    // Row I (1-based) as a 1-based array of numbers.
    const std::uint16_t* Row(int I) const { return Numbers.Row(I); }

    // Numbers the squared distances of the real sample (Im null) or of the
    // complex sample Re + i·Im; false, and the storage given back, when the
    // sample has more than MaxDistinct distinct squared distances.
    bool Build(TwoShares& Shares, ValueNumbers& Numbering, const SampleView& Re, const SampleView* Im);
};

}  // namespace parvelin::fast
