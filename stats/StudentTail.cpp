#include "stats/StudentTail.h"

#include <cmath>
#include <limits>

namespace parvelin {
namespace {

constexpr Real Pi = 3.141592653589793238462643383279502884L;

// The Stirling series of ln Γ(Z) less its leading terms, for Z ≥ 40, where
// the terms left out stay below 1e-28.
Real StirlingTail(Real Z) {
    static constexpr Real Coefficients[] = {1.0L / 12,    -1.0L / 360,      1.0L / 1260, -1.0L / 1680,
                                            1.0L / 1188,  -691.0L / 360360, 1.0L / 156,  -3617.0L / 122400};
    const Real Inverse = 1 / Z, InverseSquare = Inverse * Inverse;
    Real Sum = 0;
    Real Power = Inverse;
    for (Real C : Coefficients) {
        Sum = Sum + C * Power;
        Power = Power * InverseSquare;
    }
    return Sum;
}

constexpr Real StirlingFrom = 40;

// ∫_0^∞ F(v) dv by the exp-sinh rule v = exp(π/2·sinh t), the step halved
// until two levels agree to the last bits.
template <typename Function>
Real ExpSinhIntegral(Function F) {
    constexpr Real Reach = 4.5L;  // v from about 1e-31 to 1e31
    const auto Node = [&F](Real T) {
        const Real V = std::exp(Pi / 2 * std::sinh(T));
        return F(V) * V * (Pi / 2) * std::cosh(T);
    };
    Real Step = 0.5L;
    Real Sum = Node(0);
    for (Real T = Step; T <= Reach; T = T + Step) Sum = Sum + Node(T) + Node(-T);
    Real Estimate = Sum * Step;
    for (int Level = 0; Level < 12; ++Level) {
        Step = Step / 2;
        for (Real T = Step; T <= Reach; T = T + 2 * Step) Sum = Sum + Node(T) + Node(-T);
        const Real Next = Sum * Step;
        const bool Settled = std::fabs(Next - Estimate) <= 16 * std::numeric_limits<Real>::epsilon() * Next;
        Estimate = Next;
        if (Settled) break;
    }
    return Estimate;
}

// P(t_D > T) for R in [0, 1).
Real UpperTail(Real D, Real R) {
    const Real X = (1 - R) * (1 + R);  // 1 − R² = D/(D + T²)
    const Real T = std::sqrt(D) * R / std::sqrt(X);
    const Real Power = (D + 1) / 2;
    // The density's decay rate at T sets the scale of the integration.
    const Real Scale = 1 / (1 + T * X * (D + 1) / D);
    const Real Integral = ExpSinhIntegral([&](Real W) {
        const Real V = W * Scale;
        return std::exp(-Power * std::log1p(X * (2 * T * V + V * V) / D)) * Scale;
    });
    const Real LogX = X > 0.5L ? std::log1p(-R * R) : std::log(X);
    const Real LogDensity = LogGammaHalfRatio(D / 2) - std::log(D * Pi) / 2 + Power * LogX;
    return std::exp(LogDensity) * Integral;
}

}  // namespace

Real LogGammaHalfRatio(Real A) {
    // Γ(A + 1/2)/Γ(A) = Γ(A + K + 1/2)/Γ(A + K) · Π_{J<K} (A + J)/(A + J + 1/2).
    Real Product = 1;
    for (; A < StirlingFrom; A = A + 1) Product = Product * (A / (A + 0.5L));
    const Real Leading = A * std::log1p(1 / (2 * A)) - 0.5L + std::log(A) / 2;
    return std::log(Product) + Leading + (StirlingTail(A + 0.5L) - StirlingTail(A));
}

Real StudentTailOfCorrelation(Real D, Real R) {
    if (R >= 1) return 0;
    if (R <= -1) return 1;
    return R >= 0 ? UpperTail(D, R) : 1 - UpperTail(D, -R);
}

}  // namespace parvelin
