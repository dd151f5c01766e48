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

#include "core/uVecMat.h"
#include <cstdint>

#include "fast/DistinctIndex.h"
#include "fast/RowMeans.h"
#include "fast/WorkMatrices.h"

namespace parvelin::fast {

struct SimilarityCentring {
    Means M;     // row means of the kernel matrix and their mean
    Real R0 = 0; // diagonal correction
    Real R1 = 0; // off-diagonal correction
};

// Kernel rows read from a filled kernel matrix.
struct StoredKernelRows {
    PackedMatrix K;
    const Real* Row = nullptr;

    void BeginRow(int I) { Row = K.Row(I); }
    Real At(int J) const { return Row[J]; }
};

// Kernel rows looked up by the numbers of the distinct squared distances.
struct IndexedKernelRows {
    const DistinctIndex* Index;
    const RealPair* Table;
    const std::uint16_t* Row = nullptr;

    void BeginRow(int I) { Row = Index->Row(I); }
    Real At(int J) const { return Join(Table[Row[J]]); }
};

template <typename KernelRows>
struct SimilaritySide {
    KernelRows K;
    const SimilarityCentring* C;
    int I = 0;
    Real Ri = 0;

    void BeginRow(int Row) {
        I = Row;
        K.BeginRow(I);
        Ri = C->M.R[I];
    }
    Real Entry(int J) const {
        const Real Kernel = K.At(J);
        if (J > I) return (((Kernel - Ri) - Join(C->M.RPairs[J])) + C->M.A) + C->R1;
        if (J < I) return (((Kernel - Join(C->M.RPairs[J])) - Ri) + C->M.A) + C->R1;
        return (((Kernel - Ri) - Ri) + C->M.A) - C->R0;
    }
};

// Fills the kernel matrix Similarity(SquaredDistance(I, J), Alpha / 2, S) on
// both cores (1 on the diagonal, each pair computed once and mirrored).
// Errors are judged row by row in ascending order, as the reference judges
// them: the first failing row decides which error is raised.
void FillKernel(int N, Real Alpha, Real S, const DataMatrix& X, int P, PackedMatrix K);
void FillComplexKernel(int N, Real Alpha, Real S, const DataMatrix& XRe, const DataMatrix& XIm, int P,
                       PackedMatrix K);

// The centring constants of a filled kernel matrix.
void CentreKernel(int N, PackedMatrix K, SimilarityCentring& C);

// The kernel of every distinct squared distance of Index into Table (Table[0],
// the diagonal, is 1), with the errors judged as FillKernel judges them.
void FillKernelTable(const DistinctIndex& Index, Real Alpha, Real S, Real* Table);

// The centring constants of an indexed kernel.
void CentreKernelTable(const DistinctIndex& Index, const RealPair* Table, SimilarityCentring& C);

}  // namespace parvelin::fast
