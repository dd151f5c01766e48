#include "fast/DistancePrep.h"

namespace parvelin::fast {

void DistancePrep::PrepareReal(TwoCores& Cores, const SampleView& X) {
    const int N = X.N;
    Abs = X.P == 1;
    ValuePairs.Resize(N);
    for (int I = 1; Abs && I <= N; ++I) Abs = Split(X(I, 1), ValuePairs[I]);
    Classed = Abs && Classes.Find(X, nullptr);
    if (Abs) {
        AbsDistanceMeans(Cores, N, ValuePairs, Classed ? &Classes : nullptr, M);
    } else {
        D.Resize(N);
        FillDistances(Cores, X, D.View());
        StoredMeans(Cores, D.View(), M);
    }
    Held = SplitMeans(N, M);
    if (Classed && Held && !Table) Table = std::make_unique<DistanceClassTable>();
    Classed = Classed && Held && MakeDistanceClassTable(ValuePairs, Classes, M, *Table);
}

void DistancePrep::PrepareComplex(TwoCores& Cores, const ComplexView& X) {
    const int N = X.N();
    Abs = false;
    Classed = false;
    D.Resize(N);
    FillComplexDistances(Cores, X, D.View());
    StoredMeans(Cores, D.View(), M);
    Held = SplitMeans(N, M);
}

}  // namespace parvelin::fast
