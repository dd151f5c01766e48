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

template <typename EntryValue>
void SimilaritySide<EntryValue>::Row(int I, int J0, int Count, Value* Out, Scratch& Staging) const {
    double* const XHi = Staging.XHi;
    double* const XLo = Staging.XLo;
    int* const Where = Staging.Where;
    int Staged = 0;
    Data.ForRun(I, J0, Count, [&](int K, Real SquaredDistance) {
        const Real R = SquareRatio ? SquaredDistance / Scale : Kernel.Ratio(SquaredDistance);
        if (SimilarityKernel::CutOff(R)) {
            Store(Out[K], 0, 0);
        } else if (FitsExpBatch(-R)) {
            SplitExpArgument(-R, XHi[Staged], XLo[Staged]);
            Where[Staged++] = K;
        } else {
            Store(Out[K], Exp(-R));
        }
    });
    ExpBatch(Staged, XHi, XLo, Staging.Hi, Staging.Lo);
    for (int S = 0; S < Staged; ++S) Store(Out[Where[S]], Staging.Hi[S], Staging.Lo[S]);
}

template class SimilaritySide<Real>;
template class SimilaritySide<PairEntry>;

}  // namespace parvelin::large
