/*
 * Computes the cross-distance sum of an order directly over all pairs. The constructor lays out
 * the x distances once, in blocks of sixteen columns that name their row and first column; Of then
 * only reorders y and runs one of two builds over the blocks. The layout, the padding of y and the
 * way the lanes are joined must stay in step, since both builds rely on the first two and must
 * agree in the last.
 */
#include "permutation/DirectCrossSum.h"

#include <immintrin.h>

#include <cmath>

#include "core/ExpBatch.h"
#include "permutation/CompactPass.h"

namespace parvelin {
namespace direct_cross_detail {

__attribute__((target("avx2"))) double PairsOnAvx2(const double* Distances, const DirectCrossBlock* Blocks,
                                                   int Count, const double* Y) {
    // All bits but the sign, so that the AND below takes the absolute value.
    const __m256d Magnitude = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7FFFFFFFFFFFFFFFLL));
    __m256d Sums[4] = {_mm256_setzero_pd(), _mm256_setzero_pd(), _mm256_setzero_pd(), _mm256_setzero_pd()};
    for (int B = 0; B < Count; ++B) {
        const __m256d Own = _mm256_set1_pd(Y[Blocks[B].Row]);
        const double* Row = Distances + static_cast<std::size_t>(B) * DirectCrossLanes;
        const double* Columns = Y + Blocks[B].Column;
        for (int K = 0; K < 4; ++K) {
            const __m256d Apart = _mm256_and_pd(_mm256_sub_pd(Own, _mm256_loadu_pd(Columns + 4 * K)), Magnitude);
            // Multiplied and added as two rounded steps, as on the baseline; a fused step would
            // round once and could change the last bits.
            Sums[K] = _mm256_add_pd(Sums[K], _mm256_mul_pd(_mm256_loadu_pd(Row + 4 * K), Apart));
        }
    }
    // Lanes 0 and 8 meet first, then 4 and 12, then the two pairs: the order PairsOnBaseline
    // repeats. Floating-point addition is not associative, so a change here needs the same change
    // there.
    const __m256d Lanes = _mm256_add_pd(_mm256_add_pd(Sums[0], Sums[2]), _mm256_add_pd(Sums[1], Sums[3]));
    double Four[4];
    _mm256_storeu_pd(Four, Lanes);
    return (Four[0] + Four[1]) + (Four[2] + Four[3]);
}

double PairsOnBaseline(const double* Distances, const DirectCrossBlock* Blocks, int Count, const double* Y) {
    double Sums[DirectCrossLanes] = {};
    for (int B = 0; B < Count; ++B) {
        const double Own = Y[Blocks[B].Row];
        const double* Row = Distances + static_cast<std::size_t>(B) * DirectCrossLanes;
        const double* Columns = Y + Blocks[B].Column;
        for (int Lane = 0; Lane < DirectCrossLanes; ++Lane)
            Sums[Lane] = Sums[Lane] + Row[Lane] * std::fabs(Own - Columns[Lane]);
    }
    double Lanes[4];
    // Lane 0 becomes (0 + 8) + (4 + 12), matching the vector registers, which hold lanes 0–3, 4–7,
    // 8–11 and 12–15.
    for (int Lane = 0; Lane < 4; ++Lane)
        Lanes[Lane] = (Sums[Lane] + Sums[Lane + 8]) + (Sums[Lane + 4] + Sums[Lane + 12]);
    return (Lanes[0] + Lanes[1]) + (Lanes[2] + Lanes[3]);
}

}  // namespace direct_cross_detail

namespace {

// The scaled values by observation, rounded to double.
std::vector<double> ByObservation(const large::SortedVariable& V) {
    std::vector<double> Values(V.Ascending().size());
    for (std::size_t P = 0; P < Values.size(); ++P)
        Values[V.Observations()[P]] = static_cast<double>(V.Ascending()[P]);
    return Values;
}

}  // namespace

DirectCrossSum::DirectCrossSum(const large::SortedVariable& X, const large::SortedVariable& Y)
    : N(X.N()),
      Stride((X.N() + DirectCrossLanes - 1) / DirectCrossLanes * DirectCrossLanes),
      YValues(ByObservation(Y)) {
    const std::vector<double> XValues = ByObservation(X);
    // An upper limit, as no row has more than N / 16 + 1 blocks: for N = 100, 7 blocks in each of
    // 100 rows, 700 in all.
    const std::size_t Most = static_cast<std::size_t>(N / DirectCrossLanes + 1) * static_cast<std::size_t>(N);
    Blocks.reserve(Most);
    Distances.reserve(Most * DirectCrossLanes);
    // The last row has no later partner and gets no block, so a single observation gives the sum
    // 0. For N = 100, row 20 starts at column 16 and has six blocks, up to the one at 96; in its
    // first, columns 16 to 20 hold 0, so no pair counts twice.
    for (int I = 0; I + 1 < N; ++I)
        for (int First = I / DirectCrossLanes * DirectCrossLanes; First < N; First += DirectCrossLanes) {
            Blocks.push_back({I, First});
            for (int J = First; J < First + DirectCrossLanes; ++J)
                Distances.push_back(J > I && J < N ? std::fabs(XValues[static_cast<std::size_t>(I)] -
                                                               XValues[static_cast<std::size_t>(J)])
                                                   : 0.0);
        }
    const Real Size = static_cast<Real>(N);
    const Real Depth = Size * Size / 16 + 2 * Size + 8;
    ErrorBound =
        (Size * Size * 0x1p-46L + 16.01L * Size * Size * Gamma(Depth, DoubleUnit) + 16 * Size * Size * 0x1p-70L) *
        (1 + 0x1p-40L);
}

double DirectCrossSum::Of(const RowOrder& Rows, std::vector<double>& Permuted) const {
    using namespace direct_cross_detail;
    // Picked on the first call and kept; the initialisation of a local static is thread-safe.
    static const auto Build = elementary_detail::BatchFor(&PairsOnAvx2, &PairsOnBaseline);
    // Padded with zeros to whole lanes: for N = 100 the last block reads columns 96 to 111, and
    // Stride is 112. The padding adds nothing, as the distances there are 0.
    Permuted.assign(static_cast<std::size_t>(Stride), 0);
    for (int I = 0; I < N; ++I)
        Permuted[static_cast<std::size_t>(I)] = YValues[static_cast<std::size_t>(Rows[I + 1] - 1)];
    const double Half = Build(Distances.data(), Blocks.data(), static_cast<int>(Blocks.size()), Permuted.data());
    // The blocks hold each pair once, with J > I; doubling counts the other order and rounds
    // nothing.
    return 2 * Half;
}

}  // namespace parvelin
