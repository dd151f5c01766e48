// Székely's distance statistics: the squared distance correlation of two real
// samples and the distance coherence of two complex samples with its split
// into a same-part share and a cross-part share.
//
// Both measures compute on reference loops (stats/ReferenceLoops.h) with the
// unit's own work storage, so they are not reentrant (a thread of its own
// takes an Engine of its own). A floating-point error (for example
// N = 0, or a sample so large that its squared distances overflow) surfaces
// as a FloatError; nothing non-finite is ever returned.
#pragma once

#include "core/uVecMat.h"

namespace parvelin {

// Squared distance correlation (V-statistic ratio, no square root taken) of
// rows 1..N of X over columns 1..P and of Y over columns 1..Q. It is 0 when
// either squared distance variance falls below EPS.
Real DistCorr(int N, int P, int Q, const DataMatrix& X, const DataMatrix& Y);

// Distance coherence of two complex samples, each given by its real and its
// imaginary parts with P (for X) or Q (for Y) complex coordinates. TotCoh
// counts every complex coordinate as two real ones; ReCoh is the share carried
// by real-with-real and imaginary-with-imaginary dependence, ImCoh the share
// carried by the crossed pairs.
void DistCoh(int N, int P, int Q, const DataMatrix& XReData, const DataMatrix& XImData,
             const DataMatrix& YReData, const DataMatrix& YImData, Real& TotCoh, Real& ReCoh,
             Real& ImCoh);

// ---------------------------------------------------------------------------
// Building blocks of the two measures, exposed so that they can be checked on
// their own. They write the leading N×N block of D only.

// D[I][J] := Euclidean distance between rows I and J of X over columns 1..P.
void Data2Dist(int N, int P, const DataMatrix& X, DistMatrix& D);

// D[I][J] := Euclidean distance between complex rows I and J over coordinates
// 1..P, each coordinate counting as its real and its imaginary part.
void CmplxData2Dist(int N, int P, const DataMatrix& XRe, const DataMatrix& XIm, DistMatrix& D);

}  // namespace parvelin
