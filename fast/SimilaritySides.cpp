#include "fast/SimilaritySides.h"

#include <cfenv>
#include <utility>

#include "core/FloatErrors.h"
#include "fast/KernelRuns.h"
#include "fast/Mirror.h"
#include "stats/Kernel.h"
#include "stats/SquaredDistance.h"

namespace parvelin::fast {
namespace {

// What went wrong in a row of the kernel: floating-point flags, or the power
// rule's own error.
constexpr int InvalidArgumentStatus = -1;

// Raises the error of the first of rows 1..N that had one, as the reference,
// which stops at the end of the first failing row, would.
void RaiseFirstRowError(int N, const OneBasedVector<int>& RowStatus) {
    ClearFloatErrors();
    for (int I = 1; I <= N; ++I) {
        if (RowStatus[I] == InvalidArgumentStatus) throw FloatError(InvalidArgumentMessage);
        if (RowStatus[I] != 0) {
            std::feraiseexcept(RowStatus[I]);
            RaiseFloatErrors();
        }
    }
}

// Largest: a bound on the sample's squared distances.
template <typename SquaredDistanceOf>
bool Fill(TwoShares& Shares, FillScratch& Scratch, int N, Real Largest, Real Alpha, Real S, SquareView<DoubleDouble> K,
          SquaredDistanceOf SquaredDistance) {
    const SimilarityKernel Kernel(Alpha / 2, S);
    const bool Bounded = Kernel.RatiosBounded(Largest);
    OneBasedVector<int>& RowStatus = Scratch.RowStatus;
    RowStatus.Resize(N);
    bool Held[2] = {true, true};
    Shares.Run([&](int Share) {
        KernelRun& Run = Scratch.Runs[Share];
        for (int I = 1 + Share; I <= N; I += 2) {
            std::feclearexcept(FE_ALL_EXCEPT);
            DoubleDouble* Row = K.Row(I);
            Row[I] = DoubleDouble{1, 0};
            try {
                const bool RowHeld = Run.Fill(
                    Kernel, Bounded, I + 1, N, [&](int J) { return SquaredDistance(I, J); },
                    [&](int J) -> DoubleDouble& { return Row[J]; });
                Held[Share] = Held[Share] && RowHeld;
                RowStatus[I] = std::fetestexcept(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW);
            } catch (const FloatError&) {
                RowStatus[I] = InvalidArgumentStatus;
            }
        }
    });
    RaiseFirstRowError(N, RowStatus);
    MirrorUpper(Shares, N, K.Entries());
    return Held[0] && Held[1];
}

}  // namespace

bool FillKernel(TwoShares& Shares, FillScratch& Scratch, Real Alpha, Real S, const SampleView& X,
                SquareView<DoubleDouble> K) {
    return Fill(Shares, Scratch, X.N, LargestSquaredDistance(X), Alpha, S, K,
                [&](int I, int J) { return SquaredDistance(X, I, J); });
}

bool FillComplexKernel(TwoShares& Shares, FillScratch& Scratch, Real Alpha, Real S, const ComplexView& X,
                       SquareView<DoubleDouble> K) {
    return Fill(Shares, Scratch, X.N(), LargestSquaredDistance(X), Alpha, S, K,
                [&](int I, int J) { return ComplexSquaredDistance(X, I, J); });
}

namespace {

// The centring of a kernel from its row means, with the trace corrections of
// the unbiased centring from the centred diagonal: the kernel's diagonal is 1
// and its column means are its row means.
SimilarityCentring WithTraceCorrections(int N, Means M) {
    const UnbiasedCorrections C = UnbiasedCorrectionsOf(N, [&M](int I) { return SzekelyEntry(1, M.R[I], M.R[I], M.A); });
    return {std::move(M), C};
}

}  // namespace

SimilarityCentring CentreKernel(TwoShares& Shares, SquareView<const DoubleDouble> K) {
    return WithTraceCorrections(K.N(), RowMeans(Shares, K.N(), [&](int I, int J) { return Join(K.Row(I)[J]); }));
}

void FillKernelTable(TwoShares& Shares, FillScratch& Scratch, const DistinctIndex& Index, Real Alpha, Real S,
                     Real* Table) {
    std::vector<int>& KeyStatus = Scratch.KeyStatus;
    KeyStatus.resize(static_cast<std::size_t>(Index.Count));
    const SimilarityKernel Kernel(Alpha / 2, S);
    Table[0] = 1;
    KeyStatus[0] = 0;
    Shares.Run([&](int Share) {
        for (int K = 1 + Share; K < Index.Count; K += 2) {
            std::feclearexcept(FE_ALL_EXCEPT);
            try {
                Table[K] = Kernel(Index.Values[K]);
                KeyStatus[K] = std::fetestexcept(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW);
            } catch (const FloatError&) {
                KeyStatus[K] = InvalidArgumentStatus;
            }
        }
    });
    ClearFloatErrors();
    bool Failed = false;
    for (int K = 1; K < Index.Count; ++K) Failed = Failed || KeyStatus[K] != 0;
    if (!Failed) return;
    // A row fails as the reference's row would: on the power rule's error of
    // any of its pairs, or else with the flags of all of them.
    OneBasedVector<int>& RowStatus = Scratch.RowStatus;
    RowStatus.Resize(Index.N);
    for (int I = 1; I <= Index.N; ++I) {
        const std::uint16_t* Row = Index.Row(I);
        int Flags = 0;
        for (int J = I + 1; J <= Index.N; ++J) {
            const int Status = KeyStatus[Row[J]];
            if (Status == InvalidArgumentStatus) {
                Flags = InvalidArgumentStatus;
                break;
            }
            Flags |= Status;
        }
        RowStatus[I] = Flags;
    }
    RaiseFirstRowError(Index.N, RowStatus);
}

namespace {

// Twins have the same row of kernel values when the kernel of their zero
// distance is exactly the diagonal's 1: each row then holds 1 where the other
// holds the twins' kernel.
bool TwinsShareRows(const DistinctIndex& Index, const DoubleDouble* Table, const RowClasses& Classes) {
    for (int A = 0; A < Classes.Count; ++A) {
        if (Classes.Second[A] == 0) continue;
        const DoubleDouble& Twins = Table[Index.Row(Classes.Representative[A])[Classes.Second[A]]];
        if (Twins.Hi != Table[0].Hi || Twins.Lo != Table[0].Lo) return false;
    }
    return true;
}

}  // namespace

SimilarityCentring CentreKernelTable(TwoShares& Shares, const DistinctIndex& Index, const DoubleDouble* Table,
                                     const RowClasses* Classes) {
    const auto Kernel = [&](int I, int J) { return Join(Table[Index.Row(I)[J]]); };
    const bool ByClass = Classes != nullptr && TwinsShareRows(Index, Table, *Classes);
    return WithTraceCorrections(Index.N, ByClass ? RowMeansByClass(Shares, Index.N, *Classes, Kernel)
                                                 : RowMeans(Shares, Index.N, Kernel));
}

bool ClassCentring::Make(const DistinctIndex& Index, const DoubleDouble* Table, const RowClasses& Classes,
                         const SimilarityCentring& C) {
    for (int I = 1; I <= Index.N; ++I)
        if (C.M.R[I] != C.M.R[Classes.Representative[Classes.Of[I]]]) return false;
    for (int A = 0; A < Classes.Count; ++A) {
        const int I = Classes.Representative[A];
        const Real Ri = C.M.R[I];
        Diagonal[A] = CentredEntry(I, I, Join(Table[0]), Ri, Ri, C.M.A, C.U);
        for (int B = 0; B < Classes.Count; ++B) {
            // Two observations of the classes, distinct: a class of one meets
            // itself only on the diagonal, and its entry off it is never read.
            const int J = A == B ? Classes.Second[B] : Classes.Representative[B];
            if (J == 0) continue;
            const Real Kernel = Join(Table[Index.Row(I)[J]]);
            const Real Rj = C.M.R[J];
            if (!Split(CentredEntry(1, 2, Kernel, Ri, Rj, C.M.A, C.U), Above[A][B]) ||
                !Split(CentredEntry(2, 1, Kernel, Ri, Rj, C.M.A, C.U), Below[A][B]))
                return false;
        }
    }
    return true;
}

}  // namespace parvelin::fast
