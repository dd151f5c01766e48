// The distance statistics on both cores, bit for bit equal to the reference
// loops of uDistCorrMath.
#pragma once

#include "core/uVecMat.h"

namespace parvelin::fast {

Real DistCorr(int N, int P, int Q, const DataMatrix& X, const DataMatrix& Y);

void DistCoh(int N, int P, int Q, const DataMatrix& XReData, const DataMatrix& XImData, const DataMatrix& YReData,
             const DataMatrix& YImData, Real& TotCoh, Real& ReCoh, Real& ImCoh);

}  // namespace parvelin::fast
