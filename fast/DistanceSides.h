// One sample's side of the fast distance statistics: its row means and a way
// to produce its Székely-centred distances ((d − R[I]) − R[J]) + A row by row.
// The distance matrix is symmetric to the bit (the squared difference of two
// coordinates does not depend on their order), so its column means equal its
// row means and only the row means are summed.
#pragma once

#include <cmath>

#include "core/uVecMat.h"
#include "fast/HotInline.h"
#include "fast/RowMeans.h"
#include "fast/WorkMatrices.h"

namespace parvelin::fast {

// A sample with one real coordinate whose values the pairs of doubles hold
// (magnitudes 0 or from 2^-960 to 2^1000): their squared differences then
// neither overflow nor underflow, so sqrt((x − y)²) is exactly |x − y| and
// the distances need neither storage nor a square root.
struct AbsDistanceSide {
    const PairVector* Values;
    const Means* M;
    Real Xi = 0;
    Real Ri = 0;

    void BeginRow(int I) {
        Xi = Join((*Values)[I]);
        Ri = M->R[I];
    }
    ParvelinHotInline Real Entry(int J) const {
        return ((std::fabs(Xi - Join((*Values)[J])) - Ri) - Join(M->RPairs[J])) + M->A;
    }
};

// Any other sample: the distances are computed once into a work matrix.
struct StoredDistanceSide {
    PackedMatrix D;
    const Means* M;
    const Real* Row = nullptr;
    Real Ri = 0;

    void BeginRow(int I) {
        Row = D.Row(I);
        Ri = M->R[I];
    }
    ParvelinHotInline Real Entry(int J) const { return ((Row[J] - Ri) - Join(M->RPairs[J])) + M->A; }
};

// Row means (and their mean) of the distance matrix |x_I − x_J|.
void AbsDistanceMeans(int N, const PairVector& Values, Means& M);

// Row means (and their mean) of a stored symmetric matrix.
void StoredMeans(int N, PackedMatrix D, Means& M);

// The Euclidean distances of a real sample over columns 1..P, and of a complex
// sample over complex coordinates 1..P, into D (both triangles), on both cores.
void FillDistances(int N, int P, const DataMatrix& X, PackedMatrix D);
void FillComplexDistances(int N, int P, const DataMatrix& XRe, const DataMatrix& XIm, PackedMatrix D);

}  // namespace parvelin::fast
