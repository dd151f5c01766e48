// One streaming pass over the pairs of a sample: the entries of several
// sides' matrices are computed tile by tile, and no more than a tile of them
// is ever held; the pass keeps
// the row sums of every side and the sums of the products of chosen pairs of
// sides, each over all N² entries. Within a tile a row's run of at most
// PairStream::Edge entries is summed plainly, and those partial sums are
// added compensated, per slot; the slots are combined in their order.
#pragma once

#include <cfenv>
#include <cstddef>
#include <exception>
#include <utility>
#include <vector>

#include "core/FloatErrors.h"
#include "large/CentredMoments.h"
#include "large/Controls.h"
#include "large/PairStream.h"
#include "large/PassShares.h"
#include "large/StreamSides.h"
#include "large/WideReal.h"

namespace parvelin::large {

// Sides A and B (indices into the pass's sides) whose product is summed.
struct ProductPair {
    int A;
    int B;
};

struct StreamedSums {
    std::vector<WideReal> Products;  // ΣΣ side A · side B, in the order asked
    std::vector<SideMeans> Sides;    // the row sums of each side
};

namespace stream_detail {

template <typename Side>
class SlotSums {
    using Value = typename Side::Value;

public:
    SlotSums(const std::vector<Side>& Sides, const std::vector<ProductPair>& Pairs)
        : Sides(Sides),
          Pairs(Pairs),
          Products(Pairs.size()),
          Rows(Sides.size(), std::vector<CompensatedSum>(static_cast<std::size_t>(Sides.front().N()))),
          Entries(Sides.size() * PairStream::Edge * PairStream::Edge),
          CovarianceShape(Sides.size() == 2 && Pairs.size() == 3 && Pairs[0].A == 0 && Pairs[0].B == 1 &&
                          Pairs[1].A == 0 && Pairs[1].B == 0 && Pairs[2].A == 1 && Pairs[2].B == 1) {}

    void Add(const Tile& T) {
        const std::size_t Count = Sides.size();
        for (int I = T.Row0; I < T.Row1; ++I) {
            const int J0 = FirstColumn(T, I);
            const int Run = T.Column1 - J0;
            if (Run <= 0) continue;
            for (std::size_t S = 0; S < Count; ++S) Sides[S].Row(I, J0, Run, Entry(S, I - T.Row0), Staging);
            if (CovarianceShape) {
                // Both entries loaded once for the three products and the two
                // row sums: five sums that do not wait for each other.
                const Value* A = Entry(0, I - T.Row0);
                const Value* B = Entry(1, I - T.Row0);
                Real AB = 0, AA = 0, BB = 0, RowA = 0, RowB = 0;
                for (int K = 0; K < Run; ++K) {
                    const Real VA = Load(A[K]);
                    const Real VB = Load(B[K]);
                    AB = AB + VA * VB;
                    AA = AA + VA * VA;
                    BB = BB + VB * VB;
                    RowA = RowA + VA;
                    RowB = RowB + VB;
                }
                Products[0].Add(AB);
                Products[1].Add(AA);
                Products[2].Add(BB);
                Rows[0][I].Add(RowA);
                Rows[1][I].Add(RowB);
                continue;
            }
            for (std::size_t P = 0; P < Pairs.size(); ++P) {
                const Value* A = Entry(Pairs[P].A, I - T.Row0);
                const Value* B = Entry(Pairs[P].B, I - T.Row0);
                Real Sum = 0;
                for (int K = 0; K < Run; ++K) Sum = Sum + Load(A[K]) * Load(B[K]);
                Products[P].Add(Sum);
            }
            for (std::size_t S = 0; S < Count; ++S) {
                const Value* E = Entry(S, I - T.Row0);
                Real Sum = 0;
                for (int K = 0; K < Run; ++K) Sum = Sum + Load(E[K]);
                Rows[S][I].Add(Sum);
            }
        }
        for (std::size_t S = 0; S < Count; ++S) AddColumns(S, T);
    }

    const std::vector<CompensatedSum>& ProductSums() const { return Products; }
    const std::vector<CompensatedSum>& RowSums(std::size_t S) const { return Rows[S]; }

private:
    // The first column of row I within the tile: pairs i < j only.
    static int FirstColumn(const Tile& T, int I) { return I + 1 > T.Column0 ? I + 1 : T.Column0; }

    // The columns' sums of side S, read down the tile's rows once the tile is
    // complete: cheaper than updating a column's sum with every entry. Each
    // column is summed down its rows in order, four columns side by side so
    // that their sums do not wait for each other.
    void AddColumns(std::size_t S, const Tile& T) {
        const auto Last = [&T](int J) { return J < T.Row1 ? J : T.Row1; };  // rows i < j only
        const auto Down = [&](int J, int From, Real Sum) {
            for (int I = From; I < Last(J); ++I) Sum = Sum + Load(Entry(S, I - T.Row0)[J - FirstColumn(T, I)]);
            return Sum;
        };
        const auto Finish = [&](int J, Real Sum) {
            if (Last(J) > T.Row0) Rows[S][J].Add(Sum);
        };
        int J = T.Column0;
        for (; J + 3 < T.Column1; J += 4) {
            // Rows every one of the four columns has.
            const int Common = Last(J);
            Real S0 = 0, S1 = 0, S2 = 0, S3 = 0;
            for (int I = T.Row0; I < Common; ++I) {
                const Value* Row = Entry(S, I - T.Row0) + (J - FirstColumn(T, I));
                S0 = S0 + Load(Row[0]);
                S1 = S1 + Load(Row[1]);
                S2 = S2 + Load(Row[2]);
                S3 = S3 + Load(Row[3]);
            }
            const int From = Common > T.Row0 ? Common : T.Row0;
            Finish(J, S0);
            Finish(J + 1, Down(J + 1, From, S1));
            Finish(J + 2, Down(J + 2, From, S2));
            Finish(J + 3, Down(J + 3, From, S3));
        }
        for (; J < T.Column1; ++J) Finish(J, Down(J, T.Row0, 0));
    }

    // Row R of the tile (from 0) of side S, from the row's first column on.
    Value* Entry(std::size_t S, int R) {
        return &Entries[(S * PairStream::Edge + static_cast<std::size_t>(R)) * PairStream::Edge];
    }

    const std::vector<Side>& Sides;
    const std::vector<ProductPair>& Pairs;
    std::vector<CompensatedSum> Products;
    std::vector<std::vector<CompensatedSum>> Rows;
    std::vector<Value> Entries;  // each side's tile, row by row
    // Pairs are (0, 1), (0, 0), (1, 1): a covariance and two variances.
    bool CovarianceShape;
    typename Side::Scratch Staging;
};

// The reference's order of forming the entries, with its tests of the flags:
// after a failed pass this names the error the reference would have named,
// when the entries caused it.
template <typename Side>
void ReplayEntries(const std::vector<Side>& Sides, const Controls& Control) {
    ClearFloatErrors();
    for (const Side& S : Sides) {
        if (Side::RaisesPerRow) ClearFloatErrors();
        for (int I = 0; I < S.N(); ++I) {
            if (Control.Stopped()) throw Cancelled();
            for (int J = I + 1; J < S.N(); ++J) {
                volatile Real Formed = S.Entry(I, J);
                static_cast<void>(Formed);
            }
            if (Side::RaisesPerRow) RaiseFloatErrors();
        }
    }
    RaiseFloatErrors();
}

// Total K of a slot: its products' sums first, then each side's row sums.
template <typename Side>
WideReal SlotTotal(const SlotSums<Side>& Slot, std::size_t Products, int N, std::size_t K) {
    if (K < Products) return Slot.ProductSums()[K].Total();
    const std::size_t Row = K - Products;
    return Slot.RowSums(Row / static_cast<std::size_t>(N))[Row % static_cast<std::size_t>(N)].Total();
}

// The slots' totals of this process, each as its high and low part, the
// slots in order.
template <typename Side>
std::vector<Real> OwnTotals(const std::vector<SlotSums<Side>>& Slots, std::size_t PerSlot, std::size_t Products,
                            int N) {
    std::vector<Real> Own;
    Own.reserve(2 * PerSlot * Slots.size());
    for (const auto& Slot : Slots)
        for (std::size_t K = 0; K < PerSlot; ++K) {
            const WideReal T = SlotTotal(Slot, Products, N, K);
            Own.push_back(T.Hi);
            Own.push_back(T.Lo);
        }
    return Own;
}

}  // namespace stream_detail

// The sums of one pass. Floating-point errors surface as the reference's
// FloatErrors (the entries' errors in the reference's order of precedence);
// the controls' flag ends the pass with Cancelled. Progress runs from From
// to To. A pass shared among processes adds up the slots of all, the
// processes in part order: the same sums for the same number of processes,
// and those of one process to about the last digit.
template <typename Side>
StreamedSums StreamSums(const PairStream& Stream, const std::vector<Side>& Sides,
                        const std::vector<ProductPair>& Pairs, const Controls& Control, double From, double To) {
    const int N = Sides.front().N();
    std::vector<stream_detail::SlotSums<Side>> Slots;
    for (int S = 0; S < PairStream::Slots; ++S) Slots.emplace_back(Sides, Pairs);
    const PassOutcome Outcome =
        Stream.Run(N, [&Slots](int Slot, const Tile& T) { Slots[Slot].Add(T); }, Control, From, To);
    if (Outcome.Failed()) {
        stream_detail::ReplayEntries(Sides, Control);
        if (Outcome.Failure) std::rethrow_exception(Outcome.Failure);
        std::feraiseexcept(Outcome.Flags);
        RaiseFloatErrors();
    }

    // Each total adds its slots in order, a shared pass the processes' slots
    // in part order.
    const std::size_t PerSlot = Pairs.size() + Sides.size() * static_cast<std::size_t>(N);
    std::vector<CompensatedSum> Totals(PerSlot);
    if (Control.Shares == nullptr) {
        for (const auto& Slot : Slots)
            for (std::size_t K = 0; K < PerSlot; ++K) Totals[K].Add(stream_detail::SlotTotal(Slot, Pairs.size(), N, K));
    } else {
        Control.Shares->Gather(stream_detail::OwnTotals(Slots, PerSlot, Pairs.size(), N),
                               [&Totals, PerSlot](const std::vector<Real>& Part) {
                                   for (std::size_t At = 0; At < Part.size(); At += 2)
                                       Totals[At / 2 % PerSlot].Add(WideReal{Part[At], Part[At + 1]});
                               });
    }

    // Each pair i < j stands for two entries; the diagonal adds N more.
    std::vector<WideReal> Finished(PerSlot);
    for (std::size_t P = 0; P < Pairs.size(); ++P) {
        const WideReal Half = Totals[P].Total();
        const WideReal Diagonal = TwoProduct(Side::Diagonal * Side::Diagonal, static_cast<Real>(N));
        Finished[P] = Half + Half + Diagonal;
    }
    for (std::size_t K = Pairs.size(); K < PerSlot; ++K) {
        Totals[K].Add(Side::Diagonal);
        Finished[K] = Totals[K].Total();
    }
    if (Control.Shares != nullptr) {
        std::vector<Real> Shared;
        Shared.reserve(2 * PerSlot);
        for (const WideReal& F : Finished) {
            Shared.push_back(F.Hi);
            Shared.push_back(F.Lo);
        }
        Control.Shares->Share(Shared);
        for (std::size_t K = 0; K < PerSlot; ++K) Finished[K] = {Shared[2 * K], Shared[2 * K + 1]};
    }

    StreamedSums Sums;
    Sums.Products.assign(Finished.begin(), Finished.begin() + static_cast<std::ptrdiff_t>(Pairs.size()));
    for (std::size_t S = 0; S < Sides.size(); ++S) {
        const auto First = Finished.begin() + static_cast<std::ptrdiff_t>(Pairs.size() + S * static_cast<std::size_t>(N));
        Sums.Sides.emplace_back(std::vector<WideReal>(First, First + N), Side::Diagonal);
    }
    return Sums;
}

}  // namespace parvelin::large
