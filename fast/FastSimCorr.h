// The similarity statistics on both cores, bit for bit equal to the reference
// loops of uSimCorrMath. Each side's kernel matrix and centring are kept
// with the sample, exponent and scale they were made from: a later call that
// repeats one side (a scale fit moves one scale at a time) reuses it.
#pragma once

#include "core/uVecMat.h"

namespace parvelin::fast {

Real SimCorr(int N, int P, int Q, Real Alpha, Real SX, Real SY, const DataMatrix& X, const DataMatrix& Y, Real& XY,
             Real& XX, Real& YY);

void SimCoh(int N, int P, int Q, Real Alpha, Real SX, Real SY, const DataMatrix& XReData, const DataMatrix& XImData,
            const DataMatrix& YReData, const DataMatrix& YImData, Real& TotCoh, Real& ReCoh, Real& ImCoh,
            Real& TotCovar);

}  // namespace parvelin::fast
