#include "fast/DistanceSides.h"

#include "fast/Mirror.h"
#include "stats/SquaredDistance.h"

namespace parvelin::fast {

Means AbsDistanceMeans(TwoShares& Shares, int N, const PairVector& Values, const RowClasses* Classes) {
    const auto Distance = [&](int I, int J) { return std::fabs(Join(Values[I]) - Join(Values[J])); };
    if (Classes == nullptr) return RowMeans(Shares, N, Distance);
    return RowMeansByClass(Shares, N, *Classes, Distance);
}

bool DistanceClassTable::Make(const PairVector& Values, const RowClasses& Classes, const Means& M) {
    for (int A = 0; A < Classes.Count; ++A)
        for (int B = 0; B < Classes.Count; ++B) {
            const int I = Classes.Representative[A], J = Classes.Representative[B];
            const Real Distance = std::fabs(Join(Values[I]) - Join(Values[J]));
            if (!Split(SzekelyEntry(Distance, M.R[I], M.R[J], M.A), Cells[A][B])) return false;
        }
    return true;
}

Means StoredMeans(TwoShares& Shares, SquareView<const Real> D) {
    return RowMeans(Shares, D.N(), [&](int I, int J) { return D.Row(I)[J]; });
}

namespace {

// The squared distance of I and J is that of J and I to the bit (the
// differences only change sign), so the upper triangle is computed and
// copied into the lower one.
template <typename SquaredDistanceOf>
void FillSymmetric(TwoShares& Shares, int N, SquareView<Real> D, SquaredDistanceOf SquaredDistance) {
    Shares.ForEachRow(N, [&](int I) {
        Real* Row = D.Row(I);
        for (int J = I; J <= N; ++J) Row[J] = std::sqrt(SquaredDistance(I, J));
    });
    MirrorUpper(Shares, N, D.Entries());
}

}  // namespace

void FillDistances(TwoShares& Shares, const SampleView& X, SquareView<Real> D) {
    FillSymmetric(Shares, X.N, D, [&](int I, int J) { return SquaredDistance(X, I, J); });
}

void FillComplexDistances(TwoShares& Shares, const ComplexView& X, SquareView<Real> D) {
    FillSymmetric(Shares, X.N(), D, [&](int I, int J) { return ComplexSquaredDistance(X, I, J); });
}

}  // namespace parvelin::fast
