/*
 * Reduces each sample to a U-centred distance matrix, turns the pairwise products of the three
 * matrices into bias-corrected correlations, and combines those into the partial one. The last
 * step needs only the three numbers, so it can also be called without samples.
 */
#include "stats/PartialDistCorr.h"

#include <cmath>
#include <stdexcept>

#include "core/FloatErrors.h"
#include "stats/BiasCorrected.h"

namespace parvelin {
namespace {

// 1 − R², as (1 − R)(1 + R): exact to rounding where R is near ±1.
Real Unexplained(Real R) { return (1 - R) * (1 + R); }

}  // namespace

bool ExplainedEntirely(Real R) { return Unexplained(R) <= 0; }

PartialResult PartialFromCorrelations(Real XY, Real XZ, Real YZ) {
    // R starts at 0 and the inputs are stored first, so the early return still reports all three
    // correlations.
    PartialResult P{0, XY, XZ, YZ};
    if (ExplainedEntirely(XZ) || ExplainedEntirely(YZ)) return P;
    // With all three at 0.5 this is (0.5 − 0.25) / 0.75 = 1/3.
    P.R = (XY - XZ * YZ) / (std::sqrt(Unexplained(XZ)) * std::sqrt(Unexplained(YZ)));
    return P;
}

PartialResult PartialDistCorr(const SampleView& X, const SampleView& Y, const SampleView& Z) {
    if (X.N != Y.N || X.N != Z.N)
        throw std::invalid_argument("the three samples must have the same number of observations");
    SquareMatrix<Real> A, B, C;
    const Real UnitA = UCentredDistances(A, X);
    const Real UnitB = UCentredDistances(B, Y);
    const Real UnitC = UCentredDistances(C, Z);
    ClearFloatErrors();
    // Each self-product is formed once and serves two of the three correlations.
    const Real AA = UProduct(A, A), BB = UProduct(B, B), CC = UProduct(C, C);
    const PartialResult P = PartialFromCorrelations(BcCorrelationOf(UProduct(A, B), AA, BB, UnitA, UnitB).R,
                                                    BcCorrelationOf(UProduct(A, C), AA, CC, UnitA, UnitC).R,
                                                    BcCorrelationOf(UProduct(B, C), BB, CC, UnitB, UnitC).R);
    RaiseFloatErrors();
    return P;
}

}  // namespace parvelin
