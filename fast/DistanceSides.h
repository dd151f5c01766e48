// One sample's side of the fast distance statistics: its row means and a way
// to produce its Székely-centred distances ((d − R[I]) − R[J]) + A row by row.
// The distance matrix is symmetric to the bit (the squared difference of two
// coordinates does not depend on their order), so its column means equal its
// row means and only the row means are summed.
#pragma once

#include <cmath>

#include "core/uVecMat.h"
#include "fast/HotInline.h"
#include "fast/RowClasses.h"
#include "fast/RowMeans.h"
#include "fast/WorkMatrices.h"

namespace parvelin::fast {

// The centred entry from a distance and the row means of its row and column.
ParvelinHotInline Real CentredDistance(Real Distance, Real Ri, Real Rj, Real A) { return ((Distance - Ri) - Rj) + A; }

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
        return CentredDistance(std::fabs(Xi - Join((*Values)[J])), Ri, Join(M->RPairs[J]), M->A);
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
    ParvelinHotInline Real Entry(int J) const { return CentredDistance(Row[J], Ri, Join(M->RPairs[J]), M->A); }
};

// A one-coordinate sample whose observations fall into few classes of equal
// values: its centred entries, by class of row and column.
struct DistanceClassTable {
    RealPair Cells[RowClasses::Max][RowClasses::Max];
};

struct ClassDistanceSide {
    const RowClasses* Classes;
    const DistanceClassTable* T;
    const RealPair* Row = nullptr;

    void BeginRow(int I) { Row = T->Cells[Classes->Of[I]]; }
    ParvelinHotInline Real Entry(int J) const { return Join(Row[Classes->Of[J]]); }
};

// The table of such a sample, from its values (as pairs) and means; false when
// an entry cannot be held as a pair.
bool MakeDistanceClassTable(const PairVector& Values, const RowClasses& Classes, const Means& M,
                            DistanceClassTable& T);

// Row means (and their mean) of the distance matrix |x_I − x_J|. Observations
// of one class (Classes may be null) have the same row, so only one row per
// class is summed.
void AbsDistanceMeans(int N, const PairVector& Values, const RowClasses* Classes, Means& M);

// Row means (and their mean) of a stored symmetric matrix.
void StoredMeans(int N, PackedMatrix D, Means& M);

// The Euclidean distances of a real sample over columns 1..P, and of a complex
// sample over complex coordinates 1..P, into D (both triangles), on both cores.
void FillDistances(int N, int P, const DataMatrix& X, PackedMatrix D);
void FillComplexDistances(int N, int P, const DataMatrix& XRe, const DataMatrix& XIm, PackedMatrix D);

}  // namespace parvelin::fast
