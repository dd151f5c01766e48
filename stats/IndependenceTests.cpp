/*
 * Two closed formulas turn the sample size and R* into a p-value.
 */
#include "stats/IndependenceTests.h"

#include <cmath>

#include "stats/BiasCorrected.h"
#include "stats/StudentTail.h"

namespace parvelin {

Real DistCorrTPValue(int N, Real BcDistCorr) {
    RequireBiasCorrectedSize(N);
    const Real Nu = static_cast<Real>(N) * (N - 3) / 2;
    return StudentTailOfCorrelation(Nu - 1, BcDistCorr);
}

Real DistCorrChiSquarePValue(int N, Real BcDistCorr) {
    const Real Statistic = static_cast<Real>(N) * BcDistCorr + 1;
    // A negative R* can lead here: N = 20 with −0.1 gives −1, which has no real root.
    if (Statistic <= 0) return 1;
    return std::erfc(std::sqrt(Statistic / 2));
}

}  // namespace parvelin
