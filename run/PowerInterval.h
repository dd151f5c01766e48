// The 95 % Wilson score interval of a proportion of k successes in R
// trials: unlike the normal approximation it stays within [0, 1] and keeps
// a positive width at k = 0 and k = R, where a study's power often lies,
// and unlike Clopper–Pearson it is not conservative.
#pragma once

#include "core/uVecMat.h"

namespace parvelin {

struct ProportionInterval {
    Real Low = 0;
    Real High = 1;
};

// Successes from 0 to Trials, Trials at least 1.
ProportionInterval WilsonInterval(long long Successes, long long Trials);

}  // namespace parvelin
