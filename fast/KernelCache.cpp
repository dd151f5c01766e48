#include "fast/KernelCache.h"

#include "core/FloatErrors.h"

namespace parvelin::fast {

bool KernelCache::UseSample(int N, int P, const DataMatrix& Re, const DataMatrix* Im) {
    if (HoldsSample(N, P, Re, Im)) return false;
    for (Entry& E : Entries) E.Valid = false;
    // The kernels kept beyond the first serve a fit on one sample; a new sample
    // gives their memory back, so that a session of many runs holds no more
    // than its heaviest run.
    for (int K = 1; K < KeptKernels; ++K) ReleaseWorkMatrix(FirstSlot + K);
    SampleKnown = false;
    Indexed = BuildDistinctIndex(FirstSlot, N, P, Re, Im, Index);
    Classed = Indexed && FindRowClasses(N, P, Re, Im, Classes);
    RememberSample(N, P, Re, Im);
    SampleKnown = true;
    return true;
}

// The kernel is made from the kept copy of the sample, which has the caller's bits.
bool KernelCache::Prepare(Real Alpha, Real S) {
    if (Entry* Kept = Find(Alpha, S)) {
        Current = Kept;
        Current->LastUse = ++Uses;
        return false;
    }
    Current = Victim();
    Current->Valid = false;
    Current->LastUse = ++Uses;
    if (Indexed) {
        FillKernelTable(Index, Alpha, S, Table);
        Current->TableHeld = SplitTable();
    } else {
        Current->Kernel = WorkPairMatrix(FirstSlot + static_cast<int>(Current - Entries), KeyN);
        Current->KernelHeld = KeyComplex
                                  ? FillComplexKernel(KeyN, Alpha, S, KeyRe, KeyIm, KeyP, Current->Kernel)
                                  : FillKernel(KeyN, Alpha, S, KeyRe, KeyP, Current->Kernel);
    }
    Current->Alpha = Alpha;
    Current->S = S;
    return true;
}

void KernelCache::Centre() {
    Entry& E = *Current;
    E.Held = false;
    // A kernel the pairs cannot hold is never read: the reference takes over.
    const bool KernelHeld = Indexed ? E.TableHeld : E.KernelHeld;
    if (Indexed && KernelHeld) {
        CentreKernelTable(Index, E.TablePairs, Classed ? &Classes : nullptr, E.Centring);
    } else if (KernelHeld) {
        CentreKernel(KeyN, E.Kernel, E.Centring);
    }
    RaiseFloatErrors();
    E.Held = KernelHeld && SplitMeans(KeyN, E.Centring.M);
    E.ClassesHeld = E.Held && Classed && MakeClassCentring(Index, E.TablePairs, Classes, E.Centring, E.ClassTable);
    E.SquaresKnown = false;
    E.Valid = true;
}

KernelCache::Entry* KernelCache::Find(Real Alpha, Real S) {
    for (Entry& E : Entries)
        if (E.Valid && SameBits(E.Alpha, Alpha) && SameBits(E.S, S)) return &E;
    return nullptr;
}

// A new kernel goes to a free entry or replaces the one used longest ago,
// among every entry for a table and as many as the budget allows for a matrix
// of this size.
KernelCache::Entry* KernelCache::Victim() {
    const long Bytes = static_cast<long>(sizeof(Real)) * KeyN * KeyN;
    const long Extra = Bytes > 0 ? ExtraKernelBytes / Bytes : KeptKernels;
    const int Usable = Indexed || Extra + 1 >= KeptKernels ? KeptKernels : static_cast<int>(Extra) + 1;
    Entry* Oldest = &Entries[0];
    for (int K = 0; K < Usable; ++K) {
        if (!Entries[K].Valid) return &Entries[K];
        if (Entries[K].LastUse < Oldest->LastUse) Oldest = &Entries[K];
    }
    return Oldest;
}

bool KernelCache::SplitTable() {
    for (int K = 0; K < Index.Count; ++K)
        if (!Split(Table[K], Current->TablePairs[K])) return false;
    return true;
}

bool KernelCache::HoldsSample(int N, int P, const DataMatrix& Re, const DataMatrix* Im) const {
    if (!SampleKnown || N != KeyN || P != KeyP || (Im != nullptr) != KeyComplex) return false;
    for (int I = 1; I <= N; ++I)
        for (int K = 1; K <= P; ++K) {
            if (!SameBits(Re[I][K], KeyRe[I][K])) return false;
            if (Im != nullptr && !SameBits((*Im)[I][K], KeyIm[I][K])) return false;
        }
    return true;
}

void KernelCache::RememberSample(int N, int P, const DataMatrix& Re, const DataMatrix* Im) {
    KeyN = N;
    KeyP = P;
    KeyComplex = Im != nullptr;
    for (int I = 1; I <= N; ++I)
        for (int K = 1; K <= P; ++K) {
            KeyRe[I][K] = Re[I][K];
            if (Im != nullptr) KeyIm[I][K] = (*Im)[I][K];
        }
}

}  // namespace parvelin::fast
