// One sample's side of the fast similarity statistics: its kernel matrix, the
// constants of its unbiased centring, and its centred entries row by row.
//
// The unbiased centring of the reference writes ((K − R[I]) − C[J]) + A over
// the whole matrix, then corrects the diagonal by −R0 and the upper triangle
// by +R1 and copies the upper triangle into the lower one. So entry [I][J]
// with I > J is the corrected upper entry [J][I]: the row means are
// subtracted in the order of the upper triangle. The kernel matrix is
// symmetric to the bit, so its column means equal its row means.
#pragma once

#include <cstdint>
#include <vector>

#include "core/HotInline.h"
#include "core/SampleView.h"
#include "core/SquareMatrix.h"
#include "core/uVecMat.h"
#include "fast/DistinctIndex.h"
#include "fast/FillScratch.h"
#include "fast/RowClasses.h"
#include "fast/RowMeans.h"
#include "fast/TwoShares.h"
#include "stats/Centring.h"

namespace parvelin::fast {

struct SimilarityCentring {
    Means M;                  // row means of the kernel matrix and their mean
    UnbiasedCorrections U;    // the diagonal's and the off-diagonal corrections
};

// Kernel rows read from a filled kernel matrix.
struct StoredKernelRows {
    SquareView<const DoubleDouble> K;
    const DoubleDouble* Row = nullptr;

    void BeginRow(int I) { Row = K.Row(I); }
    Real At(int J) const { return Join(Row[J]); }
};

// Kernel rows looked up by the numbers of the distinct squared distances.
struct IndexedKernelRows {
    const DistinctIndex* Index;
    const DoubleDouble* Table;
    const std::uint16_t* Row = nullptr;

    void BeginRow(int I) { Row = Index->Row(I); }
    Real At(int J) const { return Join(Table[Row[J]]); }
};

// The centred entry [I][J] from the kernel value, the row means of I and J,
// the mean of the row means and the corrections.
ParvelinHotInline Real CentredEntry(int I, int J, Real Kernel, Real Ri, Real Rj, Real A, const UnbiasedCorrections& U) {
    if (J > I) return UnbiasedOffDiagonal(SzekelyEntry(Kernel, Ri, Rj, A), U);
    if (J < I) return UnbiasedOffDiagonal(SzekelyEntry(Kernel, Rj, Ri, A), U);
    return UnbiasedDiagonal(SzekelyEntry(Kernel, Ri, Ri, A), U);
}

template <typename KernelRows>
struct SimilaritySide {
    KernelRows K;
    MeansView M;
    UnbiasedCorrections U;
    int I = 0;
    Real Ri = 0;

    SimilaritySide(KernelRows K, const SimilarityCentring& C) : K(K), M(C.M), U(C.U) {}

    void BeginRow(int Row) {
        I = Row;
        K.BeginRow(I);
        Ri = M.R[I];
    }
    ParvelinHotInline Real Entry(int J) const { return CentredEntry(I, J, K.At(J), Ri, Join(M.RPairs[J]), M.A, U); }
};

// The centred entries of an indexed kernel whose observations fall into few
// classes, by class: above, below and on the diagonal.
struct ClassCentring {
    DoubleDouble Above[RowClasses::Max][RowClasses::Max];
    DoubleDouble Below[RowClasses::Max][RowClasses::Max];
    Real Diagonal[RowClasses::Max];

    // Makes the table of an indexed kernel and its centring; false when the
    // row means differ inside a class (twins whose own kernel value is not
    // exactly the diagonal's 1) or a value cannot be held as a pair.
    bool Make(const DistinctIndex& Index, const DoubleDouble* Table, const RowClasses& Classes,
              const SimilarityCentring& C);
};

struct ClassSide {
    const std::uint8_t* Of;  // Of[I]: the class of observation I
    const ClassCentring* T;
    int I = 0;
    const DoubleDouble* Above = nullptr;
    const DoubleDouble* Below = nullptr;

    ClassSide(const RowClasses& Classes, const ClassCentring& T) : Of(Classes.Of.Data()), T(&T) {}

    void BeginRow(int Row) {
        I = Row;
        Above = T->Above[Of[I]];
        Below = T->Below[Of[I]];
    }
    ParvelinHotInline Real Entry(int J) const {
        if (J > I) return Join(Above[Of[J]]);
        if (J < I) return Join(Below[Of[J]]);
        return T->Diagonal[Of[I]];
    }
};

// Fills the kernel matrix Similarity(SquaredDistance(I, J), Alpha / 2, S) on
// both cores (1 on the diagonal, each pair computed once and mirrored), each
// value as a pair of doubles whose sum rounds to it. Errors are judged row by
// row in ascending order, as the reference judges them: the first failing
// row decides which error is raised. Returns false when a value has no pair.
bool FillKernel(TwoShares& Shares, FillScratch& Scratch, Real Alpha, Real S, const SampleView& X,
                SquareView<DoubleDouble> K);
bool FillComplexKernel(TwoShares& Shares, FillScratch& Scratch, Real Alpha, Real S, const ComplexView& X,
                       SquareView<DoubleDouble> K);

// The centring constants of a filled kernel matrix.
SimilarityCentring CentreKernel(TwoShares& Shares, SquareView<const DoubleDouble> K);

// The kernel of every distinct squared distance of Index into Table[0 ..
// Index.Count − 1] (Table[0], the diagonal, is 1), with the errors judged as
// FillKernel judges them.
void FillKernelTable(TwoShares& Shares, FillScratch& Scratch, const DistinctIndex& Index, Real Alpha, Real S,
                     Real* Table);

// The centring constants of an indexed kernel; one row per class of
// observations is summed where Classes (which may be null) allows.
SimilarityCentring CentreKernelTable(TwoShares& Shares, const DistinctIndex& Index, const DoubleDouble* Table,
                                     const RowClasses* Classes);

}  // namespace parvelin::fast
