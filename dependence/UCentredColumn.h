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

// R* of two columns, as BcDistCorr gives it.
CorrelationResult BcDistCorrOf(const UCentredColumn& X, const UCentredColumn& Y);

}  // namespace parvelin
