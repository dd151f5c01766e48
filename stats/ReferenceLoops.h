// The reference loops of the four statistics: the straightforward order of
// operations that defines every result bit. They store the distance or
// similarity matrices in work matrices of their own, sized by the sample:
// grown when a larger sample comes, mapped anew when a much smaller one
// comes, given back with the object. One object serves one thread at a time;
// several objects may compute at the same time.
//
// The flags are tested after every stage, so that an error names the stage's
// cause and nothing non-finite reaches a caller: a floating-point error (for
// example N = 0, or a sample so large that its squared distances overflow)
// surfaces as a FloatError.
#pragma once

#include "core/SampleView.h"
#include "core/SquareMatrix.h"
#include "stats/Centring.h"
#include "stats/Results.h"

namespace parvelin {

class ReferenceLoops {
public:
    // The squared distance correlation (no square root taken) of X and Y,
    // which have the same N; 0 when either squared distance variance falls
    // below EPS.
    CorrelationResult DistCorr(const SampleView& X, const SampleView& Y);

    // The distance coherence of two complex samples: Tot counts every complex
    // coordinate as two real ones; Re is the share carried by real-with-real
    // and imaginary-with-imaginary dependence, Im the share of the crossed
    // pairs.
    CoherenceResult DistCoh(const ComplexView& X, const ComplexView& Y);

    // The similarity correlation at the common exponent Alpha and the scales
    // SX and SY, of the matrices centred by the unbiased double centring. N
    // must be at least 2.
    CorrelationResult SimCorr(const SampleView& X, const SampleView& Y, Real Alpha, Real SX, Real SY);

    // The similarity coherence, SimCohSplit(SimCohTotal(...)).
    CoherenceResult SimCoh(const ComplexView& X, const ComplexView& Y, Real Alpha, Real SX, Real SY);

    // Its two steps, for a caller that hands the total covariance on before
    // the parts are computed: the moments of the centred complex similarity
    // matrices, then the coherence split in proportion to the covariances of
    // the matrices of the parts.
    Moments SimCohTotal(const ComplexView& X, const ComplexView& Y, Real Alpha, Real SX, Real SY);
    CoherenceResult SimCohSplit(const ComplexView& X, const ComplexView& Y, Real Alpha, Real SX, Real SY,
                                const Moments& Total);

private:
    // Laid out for N rows: the first two for a correlation or a total, all
    // four for the parts of a coherence.
    SquareMatrix<Real>& Matrix(int K, int N);

    SquareMatrix<Real> Work[4];
};

}  // namespace parvelin
