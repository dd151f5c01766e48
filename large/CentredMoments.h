// The moments of two doubly centred matrices from sums that need no matrix:
// for symmetric N×N matrices K, L with row means k_i, l_i and grand means
// k, l, Székely's centring A_ij = K_ij − k_i − k_j + k gives
//
//   ΣΣ A·B / N² = ΣΣ K·L / N² − (2/N) Σ_i k_i·l_i + k·l,
//
// and the unbiased centring A − a·H (a = trace(A) / (N − 1), H the centring
// matrix) subtracts trace(A)·trace(B) / ((N − 1)·N²) from that, where
// trace(A) / N = (the diagonal value of K) − k. Every sum is carried wide:
// for independent samples the terms cancel down to about 1/N of their size.
#pragma once

#include <cstdint>
#include <vector>

#include "core/uVecMat.h"
#include "large/WideReal.h"
#include "stats/Centring.h"
#include "stats/Results.h"

namespace parvelin::large {

enum class Centring { Szekely, Unbiased };

// One side's matrix as the moments need it.
class SideMeans {
public:
    // RowSums[I − 1] = Σ_J K[I][J], diagonal included; every K[I][I] equals Diagonal.
    SideMeans(std::vector<WideReal> RowSums, Real Diagonal);

    int N() const { return static_cast<int>(Rows.size()); }
    const std::vector<WideReal>& RowMeans() const { return Rows; }
    const WideReal& GrandMean() const { return Grand; }
    Real Diagonal() const { return DiagonalValue; }

    // The matrix of the sample's observations renamed, observation I (from
    // 0) becoming NewIndex[I]: its rows and columns reordered.
    SideMeans Renamed(const std::vector<std::uint32_t>& NewIndex) const;

private:
    SideMeans() = default;

    std::vector<WideReal> Rows;
    WideReal Grand;
    Real DiagonalValue = 0;
};

// ΣΣ A·B / N² of the centred matrices of K and L, from SumKL = ΣΣ K·L over
// all N² entries. K and L must have the same N.
Real CentredMoment(const WideReal& SumKL, const SideMeans& K, const SideMeans& L, Centring Kind);

// XY, XX and YY after the variance guard of the reference statistics.
Moments Guarded(Real XY, Real XX, Real YY);

// The guarded moments and their correlation, with the flags tested after
// each step as the reference tests them.
CorrelationResult CorrelationOf(Real XY, Real XX, Real YY);

}  // namespace parvelin::large
