// A column's own share of the bias-corrected distance correlation on the
// exact path: its U-centred distance matrix, the unit of its variance guard
// and its U-centred variance, computed once and paired with every other
// column. Each pair then costs one product of two matrices, and gives the
// bits of BcDistCorr (stats/BiasCorrected.h) on that pair, which computes
// the same quantities by the same functions.
#pragma once

#include "core/SampleView.h"
#include "core/SquareMatrix.h"
#include "stats/Results.h"

namespace parvelin {

struct UCentredColumn {
    SquareMatrix<Real> A;
    Real Unit = 0;
    Real Variance = 0;  // (A·A)
};

// Of the sample (at least 4 rows), standardized first on request as
// AnalyzeSample standardizes a side. A floating-point error is a FloatError.
void MakeUCentredColumn(UCentredColumn& Out, const SampleView& Sample, bool Standardize);

// The most columns whose products with one column are summed in one pass.
constexpr int ProductsAtOnce = 4;

// R* of each of Count (1 to ProductsAtOnce) columns Xs with Y, as
// BcDistCorr gives it: each product summed in UProduct's order, the sums
// side by side in one pass over Y, so that no sum waits for the last
// addition of its own.
void BcDistCorrsOf(const UCentredColumn* const* Xs, int Count, const UCentredColumn& Y, CorrelationResult* Out);

}  // namespace parvelin
