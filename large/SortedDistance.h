// Distance sums of one-coordinate samples in O(N log N) time and O(N)
// memory, after Huo and Székely (2016) and Chaudhuri and Hu (2019): the row
// sums of |x_i − x_j| come from the sorted values and their prefix sums, and
// ΣΣ |x_i − x_j|·|y_i − y_j| from a Fenwick tree over the ranks of y that
// yields, for every observation, the sums over the observations below it in
// both coordinates. Tied values need no care: their pairs contribute an exact
// zero whichever side they are counted on.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/SampleView.h"
#include "core/WorkerPool.h"
#include "large/CentredMoments.h"
#include "large/WideReal.h"

namespace parvelin::large {

// One coordinate of a sample, shifted by its median and scaled by a power of
// two so that the largest magnitude lies in [1, 2): the shift keeps the sums
// from cancelling when the values sit far from zero, the scaling keeps every
// intermediate clear of overflow and underflow. Distances scale by the same
// power, exactly.
class SortedVariable {
public:
    // Coordinate K of every observation of View; its values must be finite.
    SortedVariable(const SampleView& View, int K);

    int N() const { return static_cast<int>(Sorted.size()); }
    // The values were multiplied by 2^−Exponent.
    int Exponent() const { return Scale; }

    // The row sums of the matrix |v_i − v_j| of the scaled values.
    SideMeans Distances() const;
    // ΣΣ (v_i − v_j)² over all N² pairs: the sum of the squared distances.
    WideReal SquareSum() const;

    // The scaled values in ascending order, and the observation (from 0) at
    // each position; ties in the order of the observations.
    const std::vector<Real>& Ascending() const { return Sorted; }
    const std::vector<std::uint32_t>& Observations() const { return Order; }

    // The same values with observation O (from 0) renamed NewIndex[O]: the
    // variable of the sample's rows reordered, without sorting again.
    SortedVariable Renamed(const std::vector<std::uint32_t>& NewIndex) const;

private:
    SortedVariable() = default;

    std::vector<Real> Sorted;
    std::vector<std::uint32_t> Order;
    int Scale = 0;
};

// ΣΣ |x_i − x_j|·|y_i − y_j| over all N² pairs of the scaled values.
// Checkpoint receives the fraction of the observations visited, now and then,
// on the calling thread. Pool, when given, lends a second thread; the bits
// are the same without it.
WideReal CrossDistanceSum(const SortedVariable& X, const SortedVariable& Y,
                          const std::function<void(double Fraction)>& Checkpoint, WorkerPool* Pool = nullptr);

// Raises the overflow flag exactly when the reference's squared distances of
// coordinate K would overflow: the largest of them is the squared range.
void TouchSquaredRange(const SampleView& View, int K);

// Throws the reference's invalid-operation error when a coordinate among 1..P
// holds a value that is not finite: no distance could be formed from it.
void RequireFinite(const SampleView& View);

}  // namespace parvelin::large
