#include "fast/DistanceSides.h"

#include "fast/Mirror.h"
#include "fast/TwoCores.h"
#include "stats/SquaredDistance.h"

namespace parvelin::fast {

void AbsDistanceMeans(int N, const PairVector& Values, const RowClasses* Classes, Means& M) {
    const auto Distance = [&](int I, int J) { return std::fabs(Join(Values[I]) - Join(Values[J])); };
    if (Classes == nullptr) return RowMeans(N, Distance, M);
    RowMeansByClass(N, *Classes, Distance, M);
}

bool MakeDistanceClassTable(const PairVector& Values, const RowClasses& Classes, const Means& M,
                            DistanceClassTable& T) {
    for (int A = 0; A < Classes.Count; ++A)
        for (int B = 0; B < Classes.Count; ++B) {
            const int I = Classes.Representative[A], J = Classes.Representative[B];
            const Real Distance = std::fabs(Join(Values[I]) - Join(Values[J]));
            if (!Split(CentredDistance(Distance, M.R[I], M.R[J], M.A), T.Cells[A][B])) return false;
        }
    return true;
}

void StoredMeans(int N, PackedMatrix D, Means& M) {
    RowMeans(N, [&](int I, int J) { return D.Row(I)[J]; }, M);
}

namespace {

// The squared distance of I and J is that of J and I to the bit (the
// differences only change sign), so the upper triangle is computed and
// copied into the lower one.
template <typename SquaredDistanceOf>
void FillSymmetric(int N, PackedMatrix D, SquaredDistanceOf SquaredDistance) {
    ForEachRowOnTwoCores(N, [&](int I) {
        Real* Row = D.Row(I);
        for (int J = I; J <= N; ++J) Row[J] = std::sqrt(SquaredDistance(I, J));
    });
    MirrorUpper(N, D.Entries());
}

}  // namespace

void FillDistances(int N, int P, const DataMatrix& X, PackedMatrix D) {
    FillSymmetric(N, D, [&](int I, int J) { return SquaredDistance(X, P, I, J); });
}

void FillComplexDistances(int N, int P, const DataMatrix& XRe, const DataMatrix& XIm, PackedMatrix D) {
    FillSymmetric(N, D, [&](int I, int J) { return ComplexSquaredDistance(XRe, XIm, P, I, J); });
}

}  // namespace parvelin::fast
