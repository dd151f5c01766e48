// The outputs of the last few evaluations of a statistic, by exponent and
// scales, for as long as its samples stay the same. A scale fit evaluates
// some points more than once, and the same inputs give the same bits, so a
// repeated evaluation costs nothing.
#pragma once

#include "core/uVecMat.h"

namespace parvelin::fast {

template <int Outputs>
class RecentResults {
public:
    static constexpr int Kept = 8;

    // The outputs of an evaluation with these bits of exponent and scales, or
    // null.
    const Real* Find(Real Alpha, Real SX, Real SY) const {
        for (int K = 0; K < Used; ++K)
            if (SameBits(Results[K].Alpha, Alpha) && SameBits(Results[K].SX, SX) && SameBits(Results[K].SY, SY))
                return Results[K].Values;
        return nullptr;
    }

    // Keeps an evaluation, in place of the oldest kept one when all are in use.
    void Remember(Real Alpha, Real SX, Real SY, const Real (&Values)[Outputs]) {
        Result& R = Results[Next];
        Next = (Next + 1) % Kept;
        if (Used < Kept) ++Used;
        R.Alpha = Alpha;
        R.SX = SX;
        R.SY = SY;
        for (int K = 0; K < Outputs; ++K) R.Values[K] = Values[K];
    }

    // Drops every kept evaluation: a sample changed.
    void Forget() {
        Used = 0;
        Next = 0;
    }

private:
    struct Result {
        Real Alpha, SX, SY;
        Real Values[Outputs];
    };

    Result Results[Kept];
    int Used = 0;
    int Next = 0;
};

}  // namespace parvelin::fast
