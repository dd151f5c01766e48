// What the window holds for the runs: the current sample and the results of
// the last similarity computation. The runs and the objectives of the scale
// fit are handed it by reference.
#pragma once

#include "core/uVecMat.h"

namespace parvelin {

struct RunState {
    int N = 0;           // sample size of the current run
    Real Alpha = 0;      // exponent of the similarity measure
    Real XX = 0;         // variance of the first similarity matrix
    Real YY = 0;         // variance of the second similarity matrix
    Real XY = 0;         // covariance (in complex runs the total covariance)
    Real SimTotCoh = 0;  // similarity coherence of the last complex run: total,
    Real SimReCoh = 0;   //   real share
    Real SimImCoh = 0;   //   and imaginary share
    DataMatrix XRe{};    // complex sample: input, real and imaginary parts
    DataMatrix XIm{};
    DataMatrix YRe{};    // complex sample: output, real and imaginary parts
    DataMatrix YIm{};
    DataMatrix X{};      // real sample: first variable
    DataMatrix Y{};      // real sample: second variable
};

}  // namespace parvelin
