// The results of the last few evaluations of a statistic, by exponent and
// scales, for as long as its samples stay the same. A scale fit evaluates
// some points more than once, and the same inputs give the same bits, so a
// repeated evaluation costs nothing.
#pragma once

#include "core/uVecMat.h"

namespace parvelin::fast {

template <typename Result>
class RecentResults {
public:
    static constexpr int Kept = 8;

    // The result of an evaluation with these bits of exponent and scales, or
    // null.
    const Result* Find(Real Alpha, Real SX, Real SY) const {
        for (int K = 0; K < Used; ++K)
            if (SameBits(Items[K].Alpha, Alpha) && SameBits(Items[K].SX, SX) && SameBits(Items[K].SY, SY))
                return &Items[K].Value;
        return nullptr;
    }

    // Keeps an evaluation, in place of the oldest kept one when all are in use.
    void Remember(Real Alpha, Real SX, Real SY, const Result& Value) {
        Item& R = Items[Next];
        Next = (Next + 1) % Kept;
        if (Used < Kept) ++Used;
        R = {Alpha, SX, SY, Value};
    }

    // Drops every kept evaluation: a sample changed.
    void Forget() {
        Used = 0;
        Next = 0;
    }

private:
    struct Item {
        Real Alpha, SX, SY;
        Result Value;
    };

    Item Items[Kept];
    int Used = 0;
    int Next = 0;
};

}  // namespace parvelin::fast
