/*
 * Chooses how a sample's centred entries will be produced and computes its means, leaving Abs and
 * Classed set so that WithSide picks the matching side.
 */
#include "fast/DistancePrep.h"

namespace parvelin::fast {

void DistancePrep::PrepareReal(TwoShares& Shares, const SampleView& X) {
    const int N = X.N;
    Abs = X.P == 1;
    ValuePairs.Resize(N);
    // Stops at the first value Split refuses; the sample then takes the stored-distance branch.
    for (int I = 1; Abs && I <= N; ++I) Abs = Split(X(I, 1), ValuePairs[I]);
    Classed = Abs && Classes.Find(X, nullptr);
    if (Abs) {
        M = AbsDistanceMeans(Shares, N, ValuePairs, Classed ? &Classes : nullptr);
    } else {
        D.Resize(N);
        FillDistances(Shares, X, D.View());
        M = StoredMeans(Shares, D.View());
    }
    Held = M.Split();
    if (Classed && Held && !Table) Table = std::make_unique<DistanceClassTable>();
    // If Make fails, Classed turns false and WithSide falls back to the values themselves.
    Classed = Classed && Held && Table->Make(ValuePairs, Classes, M);
}

void DistancePrep::PrepareComplex(TwoShares& Shares, const ComplexView& X) {
    const int N = X.N();
    Abs = false;
    Classed = false;
    D.Resize(N);
    FillComplexDistances(Shares, X, D.View());
    M = StoredMeans(Shares, D.View());
    Held = M.Split();
}

}  // namespace parvelin::fast
