#include "permutation/CompactMatrixSums.h"

#include <algorithm>
#include <cmath>

#include "permutation/FoldedSums.h"

namespace parvelin {
namespace {

// Source scaled by 2^−Exponent, so that its largest magnitude lies in
// [1/2, 1), and rounded to floats into Target: all of it, or with Upper the
// diagonal and what lies above it alone (a folded matrix's products). Returns
// the exponent and puts the scaled entries' Frobenius norm, rounded up, into
// Norm. Multiplying by the power of two rounds as scaling does.
int CompactCopy(const SquareMatrix<Real>& Source, SquareMatrix<float>& Target, bool Upper, Real& Norm) {
    const int N = Source.N();
    Real Largest = 0;
    for (int I = 1; I <= N; ++I) {
        const Real* Row = Source.Row(I);
        for (int J = Upper ? I : 1; J <= N; ++J) Largest = std::max(Largest, std::fabs(Row[J]));
    }
    const int Exponent = Largest > 0 ? std::ilogb(Largest) + 1 : 0;
    const Real Down = std::scalbn(Real{1}, -Exponent);
    const bool Exact = std::isnormal(Down);
    Target.Resize(N);
    Real Squares = 0;
    for (int I = 1; I <= N; ++I) {
        const Real* Row = Source.Row(I);
        float* Compact = Target.Row(I);
        for (int J = Upper ? I : 1; J <= N; ++J) {
            const Real V = Exact ? Row[J] * Down : std::scalbn(Row[J], -Exponent);
            Compact[J] = static_cast<float>(V);
            Squares = Squares + V * V;
        }
    }
    Norm = RootUp(Squares);
    return Exponent;
}

}  // namespace

CompactMatrixSums::CompactMatrixSums(const CentredSides& Exact) {
    Real NormX = 0, NormY = 0;
    Exponent = CompactCopy(Exact.FoldedX(), X, true, NormX) + CompactCopy(Exact.CentredY(), Y, false, NormY);
    const int Size = Exact.N();
    const Real Products = static_cast<Real>(Size) * (Size + 1) / 2;
    const Real Entries = 2 * FloatUnit + FloatUnit * FloatUnit;
    const Real Gathered = Gamma(static_cast<Real>(FoldedSumDepth(Size)), DoubleUnit);
    const Real Scaled = (Entries + Gathered * (1 + Entries)) * NormX * NormY + (1 + Gathered) * Products * 0x1p-148L;
    Bound = std::scalbn(Scaled, Exponent) * (1 + 0x1p-40L);
}

std::vector<Real> CompactMatrixSums::Sums(const std::vector<RowOrder>& Orders) const {
    const std::vector<double> Compact = FoldedSums<float, double>(X, Y, Orders);
    std::vector<Real> Values;
    for (const double Sum : Compact) Values.push_back(std::scalbn(static_cast<Real>(Sum), Exponent));
    return Values;
}

}  // namespace parvelin
