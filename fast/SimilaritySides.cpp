#include "fast/SimilaritySides.h"

#include <cfenv>

#include "core/FloatErrors.h"
#include "fast/KernelRuns.h"
#include "fast/Mirror.h"
#include "fast/TwoCores.h"
#include "stats/SquaredDistance.h"
#include "stats/Kernel.h"

namespace parvelin::fast {
namespace {

// What went wrong in a row of the kernel: floating-point flags, or the power
// rule's own error.
constexpr int InvalidArgumentStatus = -1;
int RowStatus[MaxN + 1];

// Raises the error of the first row that had one, as the reference, which
// stops at the end of the first failing row, would.
void RaiseFirstRowError(int N) {
    ClearFloatErrors();
    for (int I = 1; I <= N; ++I) {
        if (RowStatus[I] == InvalidArgumentStatus) throw FloatError(InvalidArgumentMessage);
        if (RowStatus[I] != 0) {
            std::feraiseexcept(RowStatus[I]);
            RaiseFloatErrors();
        }
    }
}

// Staging storage of the exponential batches, one per core.
KernelRun Runs[2];

template <typename SquaredDistanceOf>
bool Fill(int N, Real Alpha, Real S, PackedPairMatrix K, SquaredDistanceOf SquaredDistance) {
    const SimilarityKernel Kernel(Alpha / 2, S);
    bool Held[2] = {true, true};
    RunOnTwoCores([&](int Share) {
        KernelRun& Run = Runs[Share];
        for (int I = 1 + Share; I <= N; I += 2) {
            std::feclearexcept(FE_ALL_EXCEPT);
            RealPair* Row = K.Row(I);
            Row[I] = RealPair{1, 0};
            try {
                const bool RowHeld = Run.Fill(
                    Kernel, I + 1, N, [&](int J) { return SquaredDistance(I, J); },
                    [&](int J) -> RealPair& { return Row[J]; });
                Held[Share] = Held[Share] && RowHeld;
                RowStatus[I] = std::fetestexcept(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW);
            } catch (const FloatError&) {
                RowStatus[I] = InvalidArgumentStatus;
            }
        }
    });
    RaiseFirstRowError(N);
    MirrorUpper(N, K.Entries());
    return Held[0] && Held[1];
}

}  // namespace

bool FillKernel(int N, Real Alpha, Real S, const DataMatrix& X, int P, PackedPairMatrix K) {
    return Fill(N, Alpha, S, K, [&](int I, int J) { return SquaredDistance(X, P, I, J); });
}

bool FillComplexKernel(int N, Real Alpha, Real S, const DataMatrix& XRe, const DataMatrix& XIm, int P,
                       PackedPairMatrix K) {
    return Fill(N, Alpha, S, K, [&](int I, int J) { return ComplexSquaredDistance(XRe, XIm, P, I, J); });
}

namespace {

// The trace term of the unbiased centring, from the centred diagonal.
void TraceCorrections(int N, SimilarityCentring& C) {
    Real T = 0;
    for (int I = 1; I <= N; ++I) T = T + (((1 - C.M.R[I]) - C.M.R[I]) + C.M.A);
    const Real A = T / (N - 1);
    C.R0 = (1 - static_cast<Real>(1) / N) * A;
    C.R1 = A / N;
}

}  // namespace

void CentreKernel(int N, PackedPairMatrix K, SimilarityCentring& C) {
    RowMeans(N, [&](int I, int J) { return Join(K.Row(I)[J]); }, C.M);
    TraceCorrections(N, C);
}

void FillKernelTable(const DistinctIndex& Index, Real Alpha, Real S, Real* Table) {
    static int KeyStatus[MaxDistinct + 1];
    const SimilarityKernel Kernel(Alpha / 2, S);
    Table[0] = 1;
    KeyStatus[0] = 0;
    RunOnTwoCores([&](int Share) {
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
    RaiseFirstRowError(Index.N);
}

namespace {

// Twins have the same row of kernel values when the kernel of their zero
// distance is exactly the diagonal's 1: each row then holds 1 where the other
// holds the twins' kernel.
bool TwinsShareRows(const DistinctIndex& Index, const RealPair* Table, const RowClasses& Classes) {
    for (int A = 0; A < Classes.Count; ++A) {
        if (Classes.Second[A] == 0) continue;
        const RealPair& Twins = Table[Index.Row(Classes.Representative[A])[Classes.Second[A]]];
        if (Twins.Hi != Table[0].Hi || Twins.Lo != Table[0].Lo) return false;
    }
    return true;
}

}  // namespace

void CentreKernelTable(const DistinctIndex& Index, const RealPair* Table, const RowClasses* Classes,
                       SimilarityCentring& C) {
    const auto Kernel = [&](int I, int J) { return Join(Table[Index.Row(I)[J]]); };
    if (Classes != nullptr && TwinsShareRows(Index, Table, *Classes)) {
        RowMeansByClass(Index.N, *Classes, Kernel, C.M);
    } else {
        RowMeans(Index.N, Kernel, C.M);
    }
    TraceCorrections(Index.N, C);
}

bool MakeClassCentring(const DistinctIndex& Index, const RealPair* Table, const RowClasses& Classes,
                       const SimilarityCentring& C, ClassCentring& T) {
    for (int I = 1; I <= Index.N; ++I)
        if (C.M.R[I] != C.M.R[Classes.Representative[Classes.Of[I]]]) return false;
    for (int A = 0; A < Classes.Count; ++A) {
        const int I = Classes.Representative[A];
        const Real Ri = C.M.R[I];
        T.Diagonal[A] = CentredEntry(I, I, Join(Table[0]), Ri, Ri, C);
        for (int B = 0; B < Classes.Count; ++B) {
            // Two observations of the classes, distinct: a class of one meets
            // itself only on the diagonal, and its entry off it is never read.
            const int J = A == B ? Classes.Second[B] : Classes.Representative[B];
            if (J == 0) continue;
            const Real Kernel = Join(Table[Index.Row(I)[J]]);
            const Real Rj = C.M.R[J];
            if (!Split(CentredEntry(1, 2, Kernel, Ri, Rj, C), T.Above[A][B]) ||
                !Split(CentredEntry(2, 1, Kernel, Ri, Rj, C), T.Below[A][B]))
                return false;
        }
    }
    return true;
}

}  // namespace parvelin::fast
