#include "fast/DistanceSides.h"

#include "fast/TwoCores.h"
#include "stats/SquaredDistance.h"

namespace parvelin::fast {
bool AbsIsExactDistance(int N, const NVector& Values) {
    const Real Small = 0x1p-8000L;
    const Real Large = 0x1p+8000L;
    for (int I = 1; I <= N; ++I) {
        const Real Magnitude = std::fabs(Values[I]);
        if (Magnitude != 0 && !(Magnitude >= Small && Magnitude <= Large)) return false;
    }
    return true;
}

void CopyColumn(int N, const DataMatrix& X, int K, NVector& Values) {
    for (int I = 1; I <= N; ++I) Values[I] = X[I][K];
}

void AbsDistanceMeans(int N, const PairVector& Values, Means& M) {
    RowMeans(N, [&](int I, int J) { return std::fabs(Join(Values[I]) - Join(Values[J])); }, M);
}

void StoredMeans(int N, PackedMatrix D, Means& M) {
    RowMeans(N, [&](int I, int J) { return D.Row(I)[J]; }, M);
}

void FillDistances(int N, int P, const DataMatrix& X, PackedMatrix D) {
    ForEachRowOnTwoCores(N, [&](int I) {
        Real* Row = D.Row(I);
        for (int J = 1; J <= N; ++J) Row[J] = std::sqrt(SquaredDistance(X, P, I, J));
    });
}

void FillComplexDistances(int N, int P, const DataMatrix& XRe, const DataMatrix& XIm, PackedMatrix D) {
    ForEachRowOnTwoCores(N, [&](int I) {
        Real* Row = D.Row(I);
        for (int J = 1; J <= N; ++J) Row[J] = std::sqrt(ComplexSquaredDistance(XRe, XIm, P, I, J));
    });
}

}  // namespace parvelin::fast
