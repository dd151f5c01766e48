/*
 * Splits the bias-corrected distance correlation into a per-column part, prepared once, and a
 * per-pair part that sums products of the prepared matrices and combines them with the stored
 * units and variances.
 */
#include "dependence/UCentredColumn.h"

#include "run/Standardize.h"
#include "core/FloatErrors.h"
#include "stats/BiasCorrected.h"

namespace parvelin {

void MakeUCentredColumn(UCentredColumn& Out, const SampleView& Sample, bool Standardize) {
    // Standardizing changes its argument in place, so it works on a copy.
    SampleMatrix Copy = CopyOf(Sample);
    if (Standardize) parvelin::Standardize(Copy);
    Out.Unit = UCentredDistances(Out.A, Copy.View());
    ClearFloatErrors();
    Out.Variance = UProduct(Out.A, Out.A);
    RaiseFloatErrors();
}

namespace {

// Entry (I, J) of an N×N matrix is at Row(1)[(I − 1)·N + J], so UProduct's
// rows one after the other are one pass over the N² entries.
template <int Count>
void ProductSums(const UCentredColumn* const* Xs, const UCentredColumn& Y, Real* Sums) {
    // Widened before multiplying, since N² passes the range of a 32-bit int from N = 46341.
    const std::size_t Entries = static_cast<std::size_t>(Y.A.N()) * Y.A.N();
    const Real* B = Y.A.Row(1) + 1;
    const Real* A[Count];
    Real Sum[Count];
    for (int K = 0; K < Count; ++K) {
        A[K] = Xs[K]->A.Row(1) + 1;
        Sum[K] = 0;
    }
    // Each sum takes its terms in entry order whatever Count is, so grouping columns does not
    // change its bits.
    for (std::size_t E = 0; E < Entries; ++E)
        for (int K = 0; K < Count; ++K) Sum[K] = Sum[K] + A[K][E] * B[E];
    for (int K = 0; K < Count; ++K) Sums[K] = Sum[K];
}

}  // namespace

void BcDistCorrsOf(const UCentredColumn* const* Xs, int Count, const UCentredColumn& Y, CorrelationResult* Out) {
    Real Sums[ProductsAtOnce];
    ClearFloatErrors();
    switch (Count) {
        case 1:
            ProductSums<1>(Xs, Y, Sums);
            break;
        case 2:
            ProductSums<2>(Xs, Y, Sums);
            break;
        case 3:
            ProductSums<3>(Xs, Y, Sums);
            break;
        // Any Count without a case of its own reads ProductsAtOnce pointers from Xs, so raising
        // that constant needs a new case for 4.
        default:
            ProductSums<ProductsAtOnce>(Xs, Y, Sums);
            break;
    }
    const int N = Y.A.N();
    for (int K = 0; K < Count; ++K)
        Out[K] = BcCorrelationOf(UProductOfSum(N, Sums[K]), Xs[K]->Variance, Y.Variance, Xs[K]->Unit, Y.Unit);
    RaiseFloatErrors();
}

}  // namespace parvelin
