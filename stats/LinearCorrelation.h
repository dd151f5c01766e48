// The references beside the distance measures: Pearson's r of two real
// columns and Spearman's rank correlation, Pearson's r of their ranks (ties
// take the mean of their ranks, as R's cor(method = "spearman") ranks).
// They see linear and monotone dependence only, which is what a matrix of
// the distance correlation is read against.
#pragma once

#include "core/SampleView.h"
#include "core/uVecMat.h"

namespace parvelin {

// Of the first coordinate of each sample (at least 2 rows, as many in Y as
// in X). A constant column has no correlation with anything: 0 (R gives NA).
// A floating-point error surfaces as a FloatError.
Real PearsonCorrelation(const SampleView& X, const SampleView& Y);
Real SpearmanCorrelation(const SampleView& X, const SampleView& Y);

}  // namespace parvelin
