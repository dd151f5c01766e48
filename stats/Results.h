// What the statistics return: plain records that tests, the runs, the
// command-line tool and the fit all read.
#pragma once

#include "core/uVecMat.h"

namespace parvelin {

// A correlation of two real samples: the covariance and the variances of the
// centred matrices after the variance guard, and the normalised statistic.
struct CorrelationResult {
    Real XY = 0;
    Real XX = 0;
    Real YY = 0;
    Real R = 0;
};

// A coherence of two complex samples: the total, its real and imaginary
// shares, and the covariance of the centred complex matrices.
struct CoherenceResult {
    Real Tot = 0;
    Real Re = 0;
    Real Im = 0;
    Real TotCovar = 0;
};

}  // namespace parvelin
