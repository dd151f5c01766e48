#include "fast/DistanceSides.h"

#include "fast/TwoCores.h"
#include "stats/SquaredDistance.h"

namespace parvelin::fast {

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
