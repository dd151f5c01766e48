// Filling the fixed-size sample matrices of the tests, and finding what a
// routine wrote into a matrix filled with a mark.
#pragma once

#include <complex>
#include <vector>

#include "core/uVecMat.h"

namespace parvelin {

// Every cell of M, all MaxN rows and MaxV columns, set to Value.
inline void FillAll(DataMatrix& M, Real Value) {
    for (int I = 1; I <= MaxN; ++I)
        for (int K = 1; K <= MaxV; ++K) M[I][K] = Value;
}

// The first of rows From..To of M with a cell (columns 1..MaxV) that does
// not hold the bits of Mark; 0 if none.
inline int FirstWrittenRow(const DataMatrix& M, Real Mark, int From = 1, int To = MaxN) {
    for (int I = From; I <= To; ++I)
        for (int K = 1; K <= MaxV; ++K)
            if (!SameBits(M[I][K], Mark)) return I;
    return 0;
}

// Column K of rows 1, 2, ... of M from Values.
inline void FillColumn(DataMatrix& M, int K, const std::vector<Real>& Values) {
    for (int I = 1; I <= static_cast<int>(Values.size()); ++I) M[I][K] = Values[I - 1];
}

// Column 1 of rows 1, 2, ... of Re and Im from the parts of Values.
inline void FillComplex(DataMatrix& Re, DataMatrix& Im, const std::vector<std::complex<Real>>& Values) {
    for (int I = 1; I <= static_cast<int>(Values.size()); ++I) {
        Re[I][1] = Values[I - 1].real();
        Im[I][1] = Values[I - 1].imag();
    }
}

}  // namespace parvelin
