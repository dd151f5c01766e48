// One sample's side of the fast distance statistics: its row means and a way
// to produce its Székely-centred distances ((d − R[I]) − R[J]) + A row by row.
// The distance matrix is symmetric to the bit (the squared difference of two
// coordinates does not depend on their order), so its column means equal its
// row means and only the row means are summed.
#pragma once

#include <cmath>
#include <cstdint>

#include "core/HotInline.h"
#include "core/SampleView.h"
#include "core/SquareMatrix.h"
#include "core/uVecMat.h"
#include "fast/RowClasses.h"
#include "fast/RowMeans.h"
#include "fast/TwoShares.h"
#include "stats/Centring.h"

namespace parvelin::fast {

// A sample with one real coordinate whose values the pairs of doubles hold
// (magnitudes 0 or from 2^-960 to 2^1000): their squared differences then
// neither overflow nor underflow, so sqrt((x − y)²) is exactly |x − y| and
// the distances need neither storage nor a square root.
struct AbsDistanceSide {
    const DoubleDouble* Values;  // Values[I]: observation I's value
    MeansView M;
    Real Xi = 0;
    Real Ri = 0;

    AbsDistanceSide(const PairVector& Values, const Means& M) : Values(Values.Data()), M(M) {}

    void BeginRow(int I) {
        Xi = Join(Values[I]);
        Ri = M.R[I];
    }
    ParvelinHotInline Real Entry(int J) const {
        return SzekelyEntry(std::fabs(Xi - Join(Values[J])), Ri, Join(M.RPairs[J]), M.A);
    }
};

// Any other sample: the distances are computed once into a work matrix.
struct StoredDistanceSide {
    SquareView<const Real> D;
    MeansView M;
    const Real* Row = nullptr;
    Real Ri = 0;

    StoredDistanceSide(SquareView<const Real> D, const Means& M) : D(D), M(M) {}

    void BeginRow(int I) {
        Row = D.Row(I);
        Ri = M.R[I];
    }
    ParvelinHotInline Real Entry(int J) const { return SzekelyEntry(Row[J], Ri, Join(M.RPairs[J]), M.A); }
};

// A one-coordinate sample whose observations fall into few classes of equal
// values: its centred entries, by class of row and column.
struct DistanceClassTable {
    DoubleDouble Cells[RowClasses::Max][RowClasses::Max];

    // The table of such a sample, from its values (as pairs) and means; false
    // when an entry cannot be held as a pair.
    bool Make(const PairVector& Values, const RowClasses& Classes, const Means& M);
};

struct ClassDistanceSide {
    const std::uint8_t* Of;  // Of[I]: the class of observation I
    const DistanceClassTable* T;
    const DoubleDouble* Row = nullptr;

    ClassDistanceSide(const RowClasses& Classes, const DistanceClassTable& T) : Of(Classes.Of.Data()), T(&T) {}

    void BeginRow(int I) { Row = T->Cells[Of[I]]; }
    ParvelinHotInline Real Entry(int J) const { return Join(Row[Of[J]]); }
};

// Row means (and their mean) of the distance matrix |x_I − x_J| of N values.
// Observations of one class (Classes may be null) have the same row, so only
// one row per class is summed.
Means AbsDistanceMeans(TwoShares& Shares, int N, const PairVector& Values, const RowClasses* Classes);

// Row means (and their mean) of a stored symmetric matrix.
Means StoredMeans(TwoShares& Shares, SquareView<const Real> D);

// The Euclidean distances of a real sample, and of a complex sample over its
// complex coordinates, into D (both triangles), on both cores.
void FillDistances(TwoShares& Shares, const SampleView& X, SquareView<Real> D);
void FillComplexDistances(TwoShares& Shares, const ComplexView& X, SquareView<Real> D);

}  // namespace parvelin::fast
