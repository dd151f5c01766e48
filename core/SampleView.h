// A sample as the statistics read it: N observations of P coordinates, row I
// of the view being observation I. A view does not own its values; it can look
// at a fixed-size DataMatrix, at a SampleMatrix sized by the sample, or at any
// row-major block of Reals.
#pragma once

#include <cstddef>
#include <vector>

#include "core/uVecMat.h"

namespace parvelin {

struct SampleView {
    int N = 0;                     // observations
    int P = 0;                     // coordinates of one observation
    const Real* First = nullptr;   // coordinate 1 of observation 1
    std::ptrdiff_t Stride = 0;     // from one observation to the next, in Reals

    // Coordinate K of observation I, both from 1.
    const Real& operator()(int I, int K) const { return Row(I)[K - 1]; }

    // The coordinates of observation I (from 1), the first at index 0.
    const Real* Row(int I) const { return First + (I - 1) * Stride; }
};

// Rows 1..N, columns 1..P of a fixed-size matrix.
inline SampleView ViewOf(int N, int P, const DataMatrix& X) { return {N, P, &X[1][1], MaxV}; }

// A complex sample: its real and imaginary parts, of the same shape.
struct ComplexView {
    SampleView Re;
    SampleView Im;

    int N() const { return Re.N; }
    int P() const { return Re.P; }
};

inline ComplexView ViewOf(int N, int P, const DataMatrix& Re, const DataMatrix& Im) {
    return {ViewOf(N, P, Re), ViewOf(N, P, Im)};
}

// N×P values owned, row by row, sized by the sample.
class SampleMatrix {
public:
    SampleMatrix() = default;
    SampleMatrix(int N, int P)
        : Rows(N), Columns(P), Values(N > 0 && P > 0 ? static_cast<std::size_t>(N) * static_cast<std::size_t>(P) : 0) {}

    int N() const { return Rows; }
    int P() const { return Columns; }

    Real& operator()(int I, int K) { return Values[static_cast<std::size_t>(I - 1) * Columns + (K - 1)]; }
    const Real& operator()(int I, int K) const {
        return Values[static_cast<std::size_t>(I - 1) * Columns + (K - 1)];
    }

    SampleView View() const { return {Rows, Columns, Values.data(), Columns}; }

    // Columns First .. First + Count − 1 of every row.
    SampleView ColumnView(int First, int Count) const { return {Rows, Count, &(*this)(1, First), Columns}; }

private:
    int Rows = 0;
    int Columns = 0;
    std::vector<Real> Values;
};

// The values a view looks at, copied.
inline SampleMatrix CopyOf(const SampleView& View) {
    SampleMatrix Copy(View.N, View.P);
    for (int I = 1; I <= View.N; ++I)
        for (int K = 1; K <= View.P; ++K) Copy(I, K) = View(I, K);
    return Copy;
}

}  // namespace parvelin
