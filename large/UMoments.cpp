#include "large/UMoments.h"

#include "stats/BiasCorrected.h"

namespace parvelin::large {

Real UCentredMoment(const WideReal& SumKL, const SideMeans& K, const SideMeans& L) {
    // In the row means m_i = a_i/n and the grand mean g = a/n² that SideMeans
    // keeps, divided through by n²:
    //   (Ã·B̃)·(n − 3)/n = S/n² − 2/(n−2)·Σ m_i·l_i + n²·g·h/((n−1)(n−2)).
    const Real N = static_cast<Real>(K.N());
    CompensatedSum RowProducts;
    for (int I = 0; I < K.N(); ++I) RowProducts.Add(K.RowMeans()[I] * L.RowMeans()[I]);
    const WideReal Twice = RowProducts.Total() + RowProducts.Total();
    const WideReal Grand = K.GrandMean() * L.GrandMean() * WideReal{N * N, 0};
    const WideReal Scaled = SumKL / N / N - Twice / (N - 2) + Grand / ((N - 1) * (N - 2));
    return Value(Scaled * WideReal{N, 0} / (N - 3));
}

Real VarianceUnitOf(const SideMeans& K) {
    const Real N = static_cast<Real>(K.N());
    return VarianceUnit(K.N(), Value(K.GrandMean()) * N * N);
}

}  // namespace parvelin::large
