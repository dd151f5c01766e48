// The sums of products of centred matrices, in the one order that fixes their
// bits: row by row, column by column, each accumulator on its own. The
// matrices are never stored: a side computes its centred entries on the fly.
// The helper core computes the left side's entries (and their squares) into a
// small ring of rows, the caller's core the right side's entries, their squares
// and the cross products, so the two cores share the sequential pass; every
// accumulator still sees its terms in row-major order.
//
// A side is any type with
//   void BeginRow(int I);   // row I starts
//   Real Entry(int J);      // the centred entry [I][J] of the current row
#pragma once

#include <atomic>
#include <thread>

#include "core/uVecMat.h"
#include "fast/TwoCores.h"

namespace parvelin::fast {

struct PairSums {
    Real XY = 0;
    Real XX = 0;
    Real YY = 0;
};

// Σ a·b, Σ a·a and Σ b·b over the N×N entries of two centred matrices. A sum
// of squares that is not asked for (it may be known from an earlier call) is
// left at 0 and costs nothing. The left side's entries are made on the helper
// core, so the side whose squares are asked for is best put on the left.
template <typename Left, typename Right>
PairSums SumPair(int N, Left& A, Right& B, bool LeftSquares = true, bool RightSquares = true);

// Σ a·c, Σ a·d, Σ b·c, Σ b·d for left sides a, b and right sides c, d.
struct CrossSums {
    Real AC = 0;
    Real AD = 0;
    Real BC = 0;
    Real BD = 0;
};
template <typename LeftA, typename LeftB, typename RightC, typename RightD>
CrossSums SumCross(int N, LeftA& A, LeftB& B, RightC& C, RightD& D);

namespace detail {

constexpr int RingRows = 8;

// Rows of left-side entries in flight between the two cores.
struct Ring {
    NVector Rows[RingRows][2];
    std::atomic<int> Produced{0};
    std::atomic<int> Consumed{0};
};
Ring& TheRing();

inline void WaitUntil(const std::atomic<int>& Counter, int Value) {
    int Spins = 0;
    while (Counter.load(std::memory_order_acquire) < Value) {
        if (++Spins > 4096) std::this_thread::yield();
    }
}

}  // namespace detail

template <bool LeftSquares, bool RightSquares, typename Left, typename Right>
PairSums SumPairOf(int N, Left& A, Right& B) {
    detail::Ring& Ring = detail::TheRing();
    Ring.Produced.store(0);
    Ring.Consumed.store(0);
    PairSums Sums;
    RunOnTwoCores([&](int Share) {
        if (Share == 0) {
            Real XX = 0;
            for (int I = 1; I <= N; ++I) {
                detail::WaitUntil(Ring.Consumed, I - detail::RingRows);
                NVector& Slot = Ring.Rows[I % detail::RingRows][0];
                A.BeginRow(I);
                for (int J = 1; J <= N; ++J) {
                    const Real V = A.Entry(J);
                    Slot[J] = V;
                    if (LeftSquares) XX = XX + V * V;
                }
                Ring.Produced.store(I, std::memory_order_release);
            }
            Sums.XX = XX;
            return;
        }
        Real XY = 0;
        Real YY = 0;
        for (int I = 1; I <= N; ++I) {
            detail::WaitUntil(Ring.Produced, I);
            const NVector& Slot = Ring.Rows[I % detail::RingRows][0];
            B.BeginRow(I);
            for (int J = 1; J <= N; ++J) {
                const Real V = B.Entry(J);
                XY = XY + Slot[J] * V;
                if (RightSquares) YY = YY + V * V;
            }
            Ring.Consumed.store(I, std::memory_order_release);
        }
        Sums.XY = XY;
        Sums.YY = YY;
    });
    return Sums;
}

template <typename Left, typename Right>
PairSums SumPair(int N, Left& A, Right& B, bool LeftSquares, bool RightSquares) {
    if (LeftSquares) {
        return RightSquares ? SumPairOf<true, true>(N, A, B) : SumPairOf<true, false>(N, A, B);
    }
    return RightSquares ? SumPairOf<false, true>(N, A, B) : SumPairOf<false, false>(N, A, B);
}

template <typename LeftA, typename LeftB, typename RightC, typename RightD>
CrossSums SumCross(int N, LeftA& A, LeftB& B, RightC& C, RightD& D) {
    detail::Ring& Ring = detail::TheRing();
    Ring.Produced.store(0);
    Ring.Consumed.store(0);
    CrossSums Sums;
    RunOnTwoCores([&](int Share) {
        if (Share == 0) {
            for (int I = 1; I <= N; ++I) {
                detail::WaitUntil(Ring.Consumed, I - detail::RingRows);
                NVector* Slot = Ring.Rows[I % detail::RingRows];
                A.BeginRow(I);
                B.BeginRow(I);
                for (int J = 1; J <= N; ++J) {
                    Slot[0][J] = A.Entry(J);
                    Slot[1][J] = B.Entry(J);
                }
                Ring.Produced.store(I, std::memory_order_release);
            }
            return;
        }
        Real AC = 0, AD = 0, BC = 0, BD = 0;
        for (int I = 1; I <= N; ++I) {
            detail::WaitUntil(Ring.Produced, I);
            const NVector* Slot = Ring.Rows[I % detail::RingRows];
            C.BeginRow(I);
            D.BeginRow(I);
            for (int J = 1; J <= N; ++J) {
                const Real VC = C.Entry(J);
                const Real VD = D.Entry(J);
                AC = AC + Slot[0][J] * VC;
                AD = AD + Slot[0][J] * VD;
                BC = BC + Slot[1][J] * VC;
                BD = BD + Slot[1][J] * VD;
            }
            Ring.Consumed.store(I, std::memory_order_release);
        }
        Sums.AC = AC;
        Sums.AD = AD;
        Sums.BC = BC;
        Sums.BD = BD;
    });
    return Sums;
}

}  // namespace parvelin::fast
