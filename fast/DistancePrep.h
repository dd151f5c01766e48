// One sample's prepared side of the fast distance statistics; which kind of
// side it is decides how its centred entries are produced: a one-coordinate
// sample whose values the pairs of doubles hold needs no stored distances,
// and one whose observations also fall into few classes reads them from a
// table; any other sample stores its distances in a work matrix.
#pragma once

#include <memory>

#include "core/SampleView.h"
#include "core/SquareMatrix.h"
#include "fast/DistanceSides.h"
#include "core/DoubleDouble.h"
#include "fast/RowClasses.h"
#include "fast/RowMeans.h"
#include "fast/TwoShares.h"

namespace parvelin::fast {

struct DistancePrep {
    bool Abs = false;
    PairVector ValuePairs;  // the values of a one-coordinate sample
    RowClasses Classes;     // of a one-coordinate sample
    bool Classed = false;   // its centred entries are read from Table
    std::unique_ptr<DistanceClassTable> Table;  // made for the first classed sample
    Means M;
    SquareMatrix<Real> D;
    bool Held = false;  // the means (and values) fit the pairs of the hot loops

    void PrepareReal(TwoShares& Shares, const SampleView& X);
    void PrepareComplex(TwoShares& Shares, const ComplexView& X);

    // Calls Then with the side of the prepared sample.
    template <typename Use>
    void WithSide(Use&& Then) const {
        if (Classed) {
            ClassDistanceSide Side(Classes, *Table);
            Then(Side);
        } else if (Abs) {
            AbsDistanceSide Side(ValuePairs, M);
            Then(Side);
        } else {
            StoredDistanceSide Side(D.View(), M);
            Then(Side);
        }
    }
};

}  // namespace parvelin::fast
