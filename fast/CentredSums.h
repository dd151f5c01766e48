// The sums of products of centred matrices, in the one order that fixes their
// bits: row by row, column by column, each accumulator on its own. The
// matrices are never stored: a side computes its centred entries on the fly
// from a few vectors, which is cheaper than streaming 64 MB matrices through
// memory. The chains of additions are dealt out to two shares, and each share
// computes every entry its chains need: handing entries from one core to the
// other would cost more than computing them twice, and a share never waits
// for the other before the end. On one thread the chains advance side by side
// in one pass instead, which computes each entry once: each chain still adds
// its terms in its own order, so the bits and flags are the same.
//
// A side is any copyable type with
//   void BeginRow(int I);   // row I starts
//   Real Entry(int J);      // the centred entry [I][J] of the current row
#pragma once

#include "core/uVecMat.h"
#include "fast/TwoShares.h"
#include "stats/Centring.h"

namespace parvelin::fast {

struct PairSums {
    Real XY = 0;
    Real XX = 0;
    Real YY = 0;
};

// Σ a·b, Σ a·a and Σ b·b over the N×N entries of two centred matrices: the
// cross products on one core, the squares on the other. A sum of squares that
// is not asked for (it may be known from an earlier call) is left at 0 and
// costs nothing.
template <typename Left, typename Right>
PairSums SumPair(TwoShares& Shares, int N, Left& A, Right& B, bool LeftSquares = true, bool RightSquares = true);

// The moments the reference's VarCoVar leaves: the sums divided by N², then
// its guard.
inline Moments MomentsOf(int N, const PairSums& Sums) { return FinishVarCoVar(N, {Sums.XY, Sums.XX, Sums.YY}); }

// Σ a·c, Σ a·d, Σ b·c, Σ b·d for left sides a, b and right sides c, d.
struct CrossSums {
    Real AC = 0;
    Real AD = 0;
    Real BC = 0;
    Real BD = 0;
};
template <typename LeftA, typename LeftB, typename RightC, typename RightD>
CrossSums SumCross(TwoShares& Shares, int N, LeftA& A, LeftB& B, RightC& C, RightD& D);

// The covariances of the parts, for left sides X real, X imaginary and right
// sides Y real, Y imaginary.
inline PartCovariances CovariancesOf(int N, const CrossSums& Sums) {
    PartCovariances Parts;
    Parts.ReRe = PartCovariance(N, Sums.AC);
    Parts.ReIm = PartCovariance(N, Sums.AD);
    Parts.ImIm = PartCovariance(N, Sums.BD);
    Parts.ImRe = PartCovariance(N, Sums.BC);
    return Parts;
}

template <bool LeftSquares, bool RightSquares, typename Left, typename Right>
PairSums SumPairInOnePass(int N, Left A, Right B) {
    Real XY = 0;
    Real XX = 0;
    Real YY = 0;
    for (int I = 1; I <= N; ++I) {
        A.BeginRow(I);
        B.BeginRow(I);
        for (int J = 1; J <= N; ++J) {
            const Real VA = A.Entry(J);
            const Real VB = B.Entry(J);
            XY = XY + VA * VB;
            if (LeftSquares) XX = XX + VA * VA;
            if (RightSquares) YY = YY + VB * VB;
        }
    }
    return {XY, XX, YY};
}

template <bool LeftSquares, bool RightSquares, typename Left, typename Right>
PairSums SumPairOf(TwoShares& Shares, int N, const Left& Left0, const Right& Right0) {
    if (Shares.OneThread()) return SumPairInOnePass<LeftSquares, RightSquares>(N, Left0, Right0);
    PairSums Sums;
    Shares.Run([&](int Share) {
        Left A = Left0;
        Right B = Right0;
        if (Share == 0) {
            // The squares of both sides.
            Real XX = 0;
            Real YY = 0;
            for (int I = 1; I <= N; ++I) {
                if (LeftSquares) A.BeginRow(I);
                if (RightSquares) B.BeginRow(I);
                for (int J = 1; J <= N; ++J) {
                    if (LeftSquares) {
                        const Real V = A.Entry(J);
                        XX = XX + V * V;
                    }
                    if (RightSquares) {
                        const Real V = B.Entry(J);
                        YY = YY + V * V;
                    }
                }
            }
            Sums.XX = XX;
            Sums.YY = YY;
            return;
        }
        Real XY = 0;
        for (int I = 1; I <= N; ++I) {
            A.BeginRow(I);
            B.BeginRow(I);
            for (int J = 1; J <= N; ++J) XY = XY + A.Entry(J) * B.Entry(J);
        }
        Sums.XY = XY;
    });
    return Sums;
}

template <typename Left, typename Right>
PairSums SumPair(TwoShares& Shares, int N, Left& A, Right& B, bool LeftSquares, bool RightSquares) {
    if (LeftSquares) {
        return RightSquares ? SumPairOf<true, true>(Shares, N, A, B) : SumPairOf<true, false>(Shares, N, A, B);
    }
    return RightSquares ? SumPairOf<false, true>(Shares, N, A, B) : SumPairOf<false, false>(Shares, N, A, B);
}

template <typename LeftA, typename LeftB, typename RightC, typename RightD>
CrossSums SumCrossInOnePass(int N, LeftA A, LeftB B, RightC C, RightD D) {
    Real AC = 0;
    Real AD = 0;
    Real BC = 0;
    Real BD = 0;
    for (int I = 1; I <= N; ++I) {
        A.BeginRow(I);
        B.BeginRow(I);
        C.BeginRow(I);
        D.BeginRow(I);
        for (int J = 1; J <= N; ++J) {
            const Real VA = A.Entry(J);
            const Real VB = B.Entry(J);
            const Real VC = C.Entry(J);
            const Real VD = D.Entry(J);
            AC = AC + VA * VC;
            BC = BC + VB * VC;
            AD = AD + VA * VD;
            BD = BD + VB * VD;
        }
    }
    return {AC, AD, BC, BD};
}

template <typename LeftA, typename LeftB, typename RightC, typename RightD>
CrossSums SumCross(TwoShares& Shares, int N, LeftA& A0, LeftB& B0, RightC& C0, RightD& D0) {
    if (Shares.OneThread()) return SumCrossInOnePass(N, A0, B0, C0, D0);
    CrossSums Sums;
    Shares.Run([&](int Share) {
        LeftA A = A0;
        LeftB B = B0;
        RightC C = C0;
        RightD D = D0;
        Real First = 0;
        Real Second = 0;
        for (int I = 1; I <= N; ++I) {
            A.BeginRow(I);
            B.BeginRow(I);
            if (Share == 0) {
                C.BeginRow(I);
                for (int J = 1; J <= N; ++J) {
                    const Real VC = C.Entry(J);
                    First = First + A.Entry(J) * VC;
                    Second = Second + B.Entry(J) * VC;
                }
            } else {
                D.BeginRow(I);
                for (int J = 1; J <= N; ++J) {
                    const Real VD = D.Entry(J);
                    First = First + A.Entry(J) * VD;
                    Second = Second + B.Entry(J) * VD;
                }
            }
        }
        if (Share == 0) {
            Sums.AC = First;
            Sums.BC = Second;
        } else {
            Sums.AD = First;
            Sums.BD = Second;
        }
    });
    return Sums;
}

}  // namespace parvelin::fast
