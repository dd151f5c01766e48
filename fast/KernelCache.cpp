#include "fast/KernelCache.h"

#include "core/FloatErrors.h"

namespace parvelin::fast {

bool KernelCache::UseSample(const SampleView& Re, const SampleView* Im) {
    if (HoldsSample(Re, Im)) return false;
    for (Entry& E : Entries) E.Valid = false;
    // The kernels kept beyond the first serve a fit on one sample; a new sample
    // gives their memory back, so that a session of many runs holds no more
    // than its heaviest run.
    for (int K = 1; K < KeptKernels; ++K) Entries[K].Kernel.Release();
    SampleKnown = false;
    KeyComplex = Im != nullptr;
    KeyRe = CopyOf(Re);
    KeyIm = KeyComplex ? CopyOf(*Im) : SampleMatrix();
    const SampleView Kept = KeyRe.View();
    const SampleView KeptIm = KeyIm.View();
    const SampleView* KeptImPointer = KeyComplex ? &KeptIm : nullptr;
    Indexed = Index.Build(Shares, Scratch.Numbering, Kept, KeptImPointer);
    Classed = Indexed && Classes.Find(Kept, KeptImPointer);
    SampleKnown = true;
    return true;
}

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
        Table.resize(static_cast<std::size_t>(Index.Count));
        FillKernelTable(Shares, Scratch, Index, Alpha, S, Table.data());
        Current->TableHeld = SplitTable();
    } else {
        Current->Kernel.Resize(KeyRe.N());
        Current->KernelHeld =
            KeyComplex ? FillComplexKernel(Shares, Scratch, Alpha, S, {KeyRe.View(), KeyIm.View()}, Current->Kernel.View())
                       : FillKernel(Shares, Scratch, Alpha, S, KeyRe.View(), Current->Kernel.View());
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
        E.Centring = CentreKernelTable(Shares, Index, E.TablePairs.data(), Classed ? &Classes : nullptr);
    } else if (KernelHeld) {
        E.Centring = CentreKernel(Shares, E.Kernel.View());
    }
    RaiseFloatErrors();
    E.Held = KernelHeld && E.Centring.M.Split();
    E.ClassesHeld = false;
    if (E.Held && Classed) {
        if (!E.ClassTable) E.ClassTable = std::make_unique<ClassCentring>();
        E.ClassesHeld = E.ClassTable->Make(Index, E.TablePairs.data(), Classes, E.Centring);
    }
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
    const long N = KeyRe.N();
    const long Bytes = static_cast<long>(sizeof(Real)) * N * N;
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
    Current->TablePairs.resize(static_cast<std::size_t>(Index.Count));
    for (int K = 0; K < Index.Count; ++K)
        if (!Split(Table[K], Current->TablePairs[K])) return false;
    return true;
}

bool KernelCache::HoldsSample(const SampleView& Re, const SampleView* Im) const {
    if (!SampleKnown || Re.N != KeyRe.N() || Re.P != KeyRe.P() || (Im != nullptr) != KeyComplex) return false;
    for (int I = 1; I <= Re.N; ++I)
        for (int K = 1; K <= Re.P; ++K) {
            if (!SameBits(Re(I, K), KeyRe(I, K))) return false;
            if (Im != nullptr && !SameBits((*Im)(I, K), KeyIm(I, K))) return false;
        }
    return true;
}

}  // namespace parvelin::fast
