// A side's kernels and their centrings, kept by what they were made from.
// The numbering of the distinct squared distances depends on the sample only;
// a kernel and its centring on the exponent and the scale too. A scale fit
// moves one scale at a time and often returns to a scale it tried a few
// evaluations before, so a side keeps its last few kernels: tables of the
// distinct distances, or matrices as many as fit a fixed budget.
#pragma once

#include <memory>
#include <vector>

#include "core/SampleView.h"
#include "core/SquareMatrix.h"
#include "core/uVecMat.h"
#include "fast/DistinctIndex.h"
#include "fast/FillScratch.h"
#include "core/DoubleDouble.h"
#include "fast/SimilaritySides.h"
#include "fast/TwoShares.h"

namespace parvelin::fast {

class KernelCache {
public:
    // Kernels a side keeps at most, and the storage the matrices among them
    // may take together beyond the first.
    static constexpr int KeptKernels = 3;
    static constexpr long ExtraKernelBytes = 32L << 20;

    // Splits its work over Shares and fills its kernels with Scratch, both the
    // fast object's.
    KernelCache(TwoShares& Shares, FillScratch& Scratch) : Shares(Shares), Scratch(Scratch) {}

    // Takes the sample (real when Im is null); returns whether it differs
    // from the one held, whose kernels are then dropped.
    bool UseSample(const SampleView& Re, const SampleView* Im);

    // Makes the kernel of the sample current, unless the cache already holds
    // it; returns whether it had to be made.
    bool Prepare(Real Alpha, Real S);

    // The centring of a newly made kernel; the cache holds it once it passed.
    void Centre();

    // Whether the hot loops can read the current kernel as pairs of doubles; a
    // kernel beyond their range (only a negative scale makes one) takes the
    // reference loops instead.
    bool Held() const { return Current->Held; }

    // The sum of the squares of the current kernel's centred entries, once a
    // pass has found it: it depends on this side alone, so a kept side does not
    // sum it again.
    bool SquaresKnown() const { return Current->SquaresKnown; }
    Real SquareSum() const { return Current->SquareSum; }
    void KnowSquareSum(Real Sum) {
        Current->SquareSum = Sum;
        Current->SquaresKnown = true;
    }

    // Calls Use with the current kernel's centred entries.
    template <typename UseSide>
    void WithSide(UseSide&& Use) const {
        if (Indexed && Current->ClassesHeld) {
            ClassSide Side(Classes, *Current->ClassTable);
            Use(Side);
        } else if (Indexed) {
            SimilaritySide<IndexedKernelRows> Side(IndexedKernelRows{&Index, Current->TablePairs.data()},
                                                   Current->Centring);
            Use(Side);
        } else {
            SimilaritySide<StoredKernelRows> Side(StoredKernelRows{Current->Kernel.View()}, Current->Centring);
            Use(Side);
        }
    }

private:
    struct Entry {
        bool Valid = false;
        Real Alpha = 0;
        Real S = 0;
        unsigned LastUse = 0;
        SquareMatrix<DoubleDouble> Kernel;
        bool KernelHeld = false;  // every value of the matrix has its pair
        std::vector<DoubleDouble> TablePairs;
        bool TableHeld = false;
        std::unique_ptr<ClassCentring> ClassTable;  // made for the first sample with few classes
        bool ClassesHeld = false;
        SimilarityCentring Centring;
        bool Held = false;
        bool SquaresKnown = false;
        Real SquareSum = 0;
    };

    bool HoldsSample(const SampleView& Re, const SampleView* Im) const;
    Entry* Find(Real Alpha, Real S);
    Entry* Victim();
    bool SplitTable();

    TwoShares& Shares;
    FillScratch& Scratch;
    Entry Entries[KeptKernels];
    Entry* Current = &Entries[0];
    unsigned Uses = 0;

    // The sample, copied: the kernels are made from the copy, which has the
    // caller's bits.
    bool SampleKnown = false;
    bool KeyComplex = false;
    SampleMatrix KeyRe;
    SampleMatrix KeyIm;
    bool Indexed = false;
    DistinctIndex Index;
    RowClasses Classes;
    bool Classed = false;  // the observations fall into few classes
    std::vector<Real> Table;
};

}  // namespace parvelin::fast
