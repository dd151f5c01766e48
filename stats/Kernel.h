// The power rule and the similarity kernel, with the exponent's case decided
// once for many bases. Applying them performs exactly the operations of a
// call per pair, so every path that uses them agrees bit for bit.
#pragma once

#include <cmath>
#include <cstdint>

#include "core/Elementary.h"
#include "core/FloatEnvironmentGuard.h"
#include "core/FloatErrors.h"
#include "core/uVecMat.h"

namespace parvelin {

// Right-to-left binary powering. The square is formed only while higher bits
// remain, so that no square beyond the last one used can overflow.
inline Real IntegralPower(Real Base, std::uint32_t Count) {
    Real Result = 1;
    Real Square = Base;
    for (;;) {
        if (Count & 1u) Result = Result * Square;
        Count >>= 1;
        if (Count == 0) return Result;
        Square = Square * Square;
    }
}

// Base^Exponent with the cases tested in this order: exponent 0 gives 1 (also
// for base 0); base 0 with a positive exponent gives 0; an integral exponent
// of magnitude up to 2147483647 is applied by repeated squaring and
// multiplication, its reciprocal taken for a negative exponent; a positive
// base gives exp(exponent · ln base); anything else is the error
// "Invalid argument".
class PowerRule {
public:
    explicit PowerRule(Real Exponent)
        : Exponent(Exponent),
          IsZero(Exponent == 0),
          Positive(Exponent > 0),
          Negative(Exponent < 0),
          Integral(std::trunc(Exponent) == Exponent && std::fabs(Exponent) <= 2147483647.0L),
          Count(Integral ? static_cast<std::uint32_t>(std::fabs(Exponent)) : 0) {}

    // Whether Apply never decreases for growing bases of at least 0.
    bool NonDecreasing() const { return !Negative; }

    Real Apply(Real Base) const {
        if (IsZero) return 1;
        if (Base == 0 && Positive) return 0;
        if (Integral) {
            const Real Result = IntegralPower(Base, Count);
            return Negative ? 1 / Result : Result;
        }
        if (Base > 0) return Exp(Exponent * Ln(Base));
        throw FloatError(InvalidArgumentMessage);
    }

private:
    Real Exponent;
    bool IsZero;
    bool Positive;
    bool Negative;
    bool Integral;
    std::uint32_t Count;
};

// exp(−SquaredDistance^HalfAlpha / S), cut to exactly 0 beyond 20 (where
// the similarity is below 2.1e-9), which also spares the exponential.
class SimilarityKernel {
public:
    SimilarityKernel(Real HalfAlpha, Real S) : Rule(HalfAlpha), S(S) {}

    Real operator()(Real SquaredDistance) const { return FromRatio(Ratio(SquaredDistance)); }

    // The two halves of a kernel value, for callers that take the
    // exponentials of many ratios at once: R = SquaredDistance^HalfAlpha / S,
    // and the kernel 0 where R > 20, else e^−R.
    Real Ratio(Real SquaredDistance) const { return Rule.Apply(SquaredDistance) / S; }
    static constexpr Real CutOffRatio = 20;
    static bool CutOff(Real R) { return R > CutOffRatio; }

    // Whether the ratio of every squared distance up to Largest (and formed
    // by the same rounded operations, so that none exceeds it) is finite and
    // at most 2^1000 in magnitude. The ratio of a smaller distance is never
    // larger, as the power rule only grows with its base (exponentials and
    // logarithms to within an ulp, far inside the margin to the largest
    // double). Raises no flag.
    bool RatiosBounded(Real Largest) const {
        if (!Rule.NonDecreasing()) return false;
        const FloatEnvironmentGuard Guard;
        return std::isfinite(Largest) && std::fabs(Ratio(Largest)) <= 0x1p1000L;
    }
    static Real FromRatio(Real R) { return CutOff(R) ? 0 : Exp(-R); }

private:
    PowerRule Rule;
    Real S;
};

}  // namespace parvelin
