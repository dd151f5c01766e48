#include "fast/DistanceSides.h"

#include "fast/Mirror.h"
#include "stats/SquaredDistance.h"

namespace parvelin::fast {

Means AbsDistanceMeans(TwoCores& Cores, int N, const PairVector& Values, const RowClasses* Classes) {
    const auto Distance = [&](int I, int J) { return std::fabs(Join(Values[I]) - Join(Values[J])); };
    if (Classes == nullptr) return RowMeans(Cores, N, Distance);
    return RowMeansByClass(Cores, N, *Classes, Distance);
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

Means StoredMeans(TwoCores& Cores, SquareView<const Real> D) {
    return RowMeans(Cores, D.N(), [&](int I, int J) { return D.Row(I)[J]; });
}

namespace {

// The squared distance of I and J is that of J and I to the bit (the
// differences only change sign), so the upper triangle is computed and
// copied into the lower one.
template <typename SquaredDistanceOf>
void FillSymmetric(TwoCores& Cores, int N, SquareView<Real> D, SquaredDistanceOf SquaredDistance) {
    Cores.ForEachRow(N, [&](int I) {
        Real* Row = D.Row(I);
        for (int J = I; J <= N; ++J) Row[J] = std::sqrt(SquaredDistance(I, J));
    });
    MirrorUpper(Cores, N, D.Entries());
}

}  // namespace

void FillDistances(TwoCores& Cores, const SampleView& X, SquareView<Real> D) {
    FillSymmetric(Cores, X.N, D, [&](int I, int J) { return SquaredDistance(X, I, J); });
}

void FillComplexDistances(TwoCores& Cores, const ComplexView& X, SquareView<Real> D) {
    FillSymmetric(Cores, X.N(), D, [&](int I, int J) { return ComplexSquaredDistance(X, I, J); });
}

}  // namespace parvelin::fast
