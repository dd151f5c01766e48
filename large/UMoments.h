// The U-centred inner product (Ã·B̃) of two distance matrices from the sums
// the V-statistic needs (Huo and Székely 2016): with row sums a_i, b_i,
// totals a, b and S = ΣΣ a_ij·b_ij,
//   n(n−3)·(Ã·B̃) = S − 2/(n−2)·Σ_i a_i·b_i + a·b/((n−1)(n−2)),
// carried wide, since the terms cancel down to about 1/n of their size for
// independent samples.
#pragma once

#include "large/CentredMoments.h"
#include "large/WideReal.h"

namespace parvelin::large {

// (Ã·B̃) from SumKL = ΣΣ K·L over all N² entries and the row sums of K and L
// (zero diagonals, the same N, at least 4).
Real UCentredMoment(const WideReal& SumKL, const SideMeans& K, const SideMeans& L);

// The VarianceUnit (stats/BiasCorrected.h) of a distance matrix's side, in
// the units of its sums.
Real VarianceUnitOf(const SideMeans& K);

}  // namespace parvelin::large
