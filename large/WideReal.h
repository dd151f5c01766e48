// Extended values carried as an unevaluated sum Hi + Lo of two Reals, about
// 128 significand bits. The large-sample statistics expand the centred sums
// into a few huge terms that cancel down to a result up to N times smaller
// (for independent samples); carrying those terms in this wider form keeps
// the cancellation from eating the digits of the result.
//
// Only the error-free transformations (Knuth's two-sum, Dekker's product)
// are used, so nothing depends on fused operations or on the rounding mode
// beyond round-to-nearest. Dekker's split multiplies by 2^32 + 1: factors
// must stay below about 1e4922 in magnitude.
#pragma once

#include "core/DoubleDouble.h"
#include "core/uVecMat.h"

namespace parvelin::large {

struct WideReal {
    Real Hi = 0;
    Real Lo = 0;
};

// A + B exactly, as the rounded sum and its error.
inline WideReal ExactSum(Real A, Real B) {
    WideReal Sum;
    Sum.Hi = TwoSum(A, B, Sum.Lo);
    return Sum;
}

// A + B exactly, for |A| >= |B| (or A = 0).
inline WideReal QuickExactSum(Real A, Real B) {
    WideReal Sum;
    Sum.Hi = FastTwoSum(A, B, Sum.Lo);
    return Sum;
}

namespace wide_detail {
// Splits A into a high half of 32 significand bits and the rest, exactly.
inline void Split(Real A, Real& High, Real& Low) {
    const Real Spread = 4294967297.0L * A;  // 2^32 + 1
    High = Spread - (Spread - A);
    Low = A - High;
}
}  // namespace wide_detail

// A · B exactly, as the rounded product and its error.
inline WideReal TwoProduct(Real A, Real B) {
    Real AHigh, ALow, BHigh, BLow;
    wide_detail::Split(A, AHigh, ALow);
    wide_detail::Split(B, BHigh, BLow);
    const Real Product = A * B;
    return {Product, ((AHigh * BHigh - Product) + AHigh * BLow + ALow * BHigh) + ALow * BLow};
}

inline Real Value(const WideReal& A) { return A.Hi + A.Lo; }

inline WideReal operator-(const WideReal& A) { return {-A.Hi, -A.Lo}; }

inline WideReal operator+(const WideReal& A, const WideReal& B) {
    const WideReal High = ExactSum(A.Hi, B.Hi);
    const WideReal Low = ExactSum(A.Lo, B.Lo);
    const WideReal Partial = QuickExactSum(High.Hi, High.Lo + Low.Hi);
    return QuickExactSum(Partial.Hi, Partial.Lo + Low.Lo);
}

inline WideReal operator-(const WideReal& A, const WideReal& B) { return A + -B; }

inline WideReal operator*(const WideReal& A, const WideReal& B) {
    const WideReal Product = TwoProduct(A.Hi, B.Hi);
    return QuickExactSum(Product.Hi, Product.Lo + (A.Hi * B.Lo + A.Lo * B.Hi));
}

inline WideReal operator/(const WideReal& A, Real B) {
    const Real Quotient = A.Hi / B;
    const WideReal Back = TwoProduct(Quotient, B);
    return QuickExactSum(Quotient, (((A.Hi - Back.Hi) - Back.Lo) + A.Lo) / B);
}

inline WideReal& operator+=(WideReal& A, const WideReal& B) { return A = A + B; }

// A running sum of Reals whose rounding errors are collected on the side
// (Neumaier's compensated summation in its branch-free form).
class CompensatedSum {
public:
    void Add(Real Term) {
        const WideReal Step = ExactSum(Sum.Hi, Term);
        Sum.Hi = Step.Hi;
        Sum.Lo = Sum.Lo + Step.Lo;
    }
    void Add(const WideReal& Term) {
        Add(Term.Hi);
        Sum.Lo = Sum.Lo + Term.Lo;
    }
    WideReal Total() const { return QuickExactSum(Sum.Hi, Sum.Lo); }

private:
    WideReal Sum;
};

}  // namespace parvelin::large
