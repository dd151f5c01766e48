#include "run/PowerInterval.h"

#include <algorithm>
#include <cmath>

namespace parvelin {

ProportionInterval WilsonInterval(long long Successes, long long Trials) {
    // The 0.975 quantile of the standard normal distribution.
    const Real Z = 1.95996398454005423552L;
    const Real K = static_cast<Real>(Successes);
    const Real R = static_cast<Real>(Trials);
    const Real Z2 = Z * Z;
    const Real Centre = K + Z2 / 2;
    const Real HalfWidth = Z * std::sqrt(K * (R - K) / R + Z2 / 4);
    const Real Denominator = R + Z2;
    // At k = 0 and k = R the bound is exactly 0 or 1 in exact arithmetic;
    // rounding must not move it past.
    ProportionInterval I;
    I.Low = Successes == 0 ? 0 : std::max<Real>(0, (Centre - HalfWidth) / Denominator);
    I.High = Successes == Trials ? 1 : std::min<Real>(1, (Centre + HalfWidth) / Denominator);
    return I;
}

}  // namespace parvelin
