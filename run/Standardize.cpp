/*
 * Scales the columns of a sample in place, one at a time: two passes find the column's deviation,
 * a third divides by it, and float errors are raised after each stage.
 */
#include "run/Standardize.h"

#include <cmath>

#include "core/FloatErrors.h"

namespace parvelin {
namespace {

// The mean squared deviation of column K from its mean.
Real Variance(const SampleMatrix& M, int K) {
    Real Sum = 0;
    for (int I = 1; I <= M.N(); ++I) Sum = Sum + M(I, K);
    const Real Mean = Sum / M.N();
    Real Squares = 0;
    for (int I = 1; I <= M.N(); ++I) {
        const Real D = M(I, K) - Mean;
        Squares = Squares + D * D;
    }
    // Divides by N, not N - 1: the values 1 and 3 give 1.
    return Squares / M.N();
}

void Divide(SampleMatrix& M, int K, Real By) {
    for (int I = 1; I <= M.N(); ++I) M(I, K) = M(I, K) / By;
}

}  // namespace

void Standardize(SampleMatrix& X, SampleMatrix* Im) {
    ClearFloatErrors();
    for (int K = 1; K <= X.P(); ++K) {
        const Real Deviation = std::sqrt(Variance(X, K) + (Im != nullptr ? Variance(*Im, K) : 0));
        RaiseFloatErrors();
        // Dividing a constant column by its zero deviation would give infinities or NaN.
        if (Deviation == 0) continue;
        Divide(X, K, Deviation);
        if (Im != nullptr) Divide(*Im, K, Deviation);
        RaiseFloatErrors();
    }
}

}  // namespace parvelin
