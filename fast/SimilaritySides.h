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
#include "fast/RowMeans.h"
#include "fast/WorkMatrices.h"

namespace parvelin::fast {

struct SimilarityCentring {
    Means M;     // row means of the kernel matrix and their mean
    Real R0 = 0; // diagonal correction
    Real R1 = 0; // off-diagonal correction
};

struct SimilaritySide {
    PackedMatrix K;
    const SimilarityCentring* C;
    const Real* Row = nullptr;
    int I = 0;
    Real Ri = 0;

    void BeginRow(int Row_) {
        I = Row_;
        Row = K.Row(I);
        Ri = C->M.R[I];
    }
    Real Entry(int J) const {
        if (J > I) return (((Row[J] - Ri) - C->M.R[J]) + C->M.A) + C->R1;
        if (J < I) return (((Row[J] - C->M.R[J]) - Ri) + C->M.A) + C->R1;
        return (((Row[J] - Ri) - Ri) + C->M.A) - C->R0;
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

}  // namespace parvelin::fast
