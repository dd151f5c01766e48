#include "large/StreamSides.h"

namespace parvelin::large {

Coordinates::Coordinates(const SampleView& View)
    : Count(View.N), Width(View.P), Values(static_cast<std::size_t>(View.N) * View.P) {
    for (int I = 1; I <= View.N; ++I)
        for (int K = 1; K <= View.P; ++K) Values[static_cast<std::size_t>(I - 1) * Width + (K - 1)] = View(I, K);
}

Coordinates::Coordinates(const ComplexView& View)
    : Count(View.N()), Width(2 * View.P()), Values(static_cast<std::size_t>(View.N()) * 2 * View.P()) {
    for (int I = 1; I <= Count; ++I) {
        for (int K = 1; K <= View.P(); ++K) {
            Real* Pair = &Values[static_cast<std::size_t>(I - 1) * Width + 2 * (K - 1)];
            Pair[0] = View.Re(I, K);
            Pair[1] = View.Im(I, K);
        }
    }
}

void SimilaritySide::Row(int I, int J0, int Count, Real* Out, Scratch& Staging) const {
    if (static_cast<int>(Staging.Where.size()) < Count) {
        Staging.XHi.resize(Count);
        Staging.XLo.resize(Count);
        Staging.Hi.resize(Count);
        Staging.Lo.resize(Count);
        Staging.Where.resize(Count);
    }
    Data.SquaredDistances(I, J0, Count, Out);
    int Staged = 0;
    for (int K = 0; K < Count; ++K) {
        const Real R = Kernel.Ratio(Out[K]);
        if (SimilarityKernel::CutOff(R)) {
            Out[K] = 0;
        } else if (FitsExpBatch(-R)) {
            SplitExpArgument(-R, Staging.XHi[Staged], Staging.XLo[Staged]);
            Staging.Where[Staged++] = K;
        } else {
            Out[K] = Exp(-R);
        }
    }
    ExpBatch(Staged, Staging.XHi.data(), Staging.XLo.data(), Staging.Hi.data(), Staging.Lo.data());
    for (int S = 0; S < Staged; ++S)
        Out[Staging.Where[S]] = static_cast<Real>(Staging.Hi[S]) + static_cast<Real>(Staging.Lo[S]);
}

}  // namespace parvelin::large
