/*
 * Adds up one row's products of weights and computed distances, sixteen columns at a time.
 * DistanceRowShare picks a build at its first call and passes rows to it, or to the baseline build
 * when there are more coordinates than the vector builds hold. The three builds square and add in
 * the same order and join their lanes in the same pattern, so a reordering in one has to be made
 * in all, ComputedDistance included.
 */
#include "permutation/DistanceRowShares.h"

#include <immintrin.h>

#include <cmath>

#include "core/ExpBatch.h"

namespace parvelin {
namespace distance_share_detail {
namespace {

// The AVX-512 build takes every lane through the zeroing forms of the
// operations, whose plain forms leave GCC 12 warning of their undefined
// inputs.
constexpr __mmask16 AllLanes = 0xFFFF;

}  // namespace

// Needs Count from 1 to 8, the size of Own, and First and Stride in multiples of 16, since each
// step loads sixteen whole columns. With First 16 and Stride 48 it takes columns 16 to 31, then 32
// to 47.
__attribute__((target("avx2"))) double RowShareOnAvx2(const double* F, const float* Coordinates, int Count, int Stride,
                                                      int Row, int First) {
    __m256 Own[DistanceShareCoordinates];
    for (int C = 0; C < Count; ++C) Own[C] = _mm256_set1_ps(Coordinates[C * Stride + Row]);
    __m256d Sums[4] = {_mm256_setzero_pd(), _mm256_setzero_pd(), _mm256_setzero_pd(), _mm256_setzero_pd()};
    for (int J = First; J < Stride; J += DistanceShareWidth)
        for (int Half = 0; Half < 2; ++Half) {
            const int Column = J + 8 * Half;
            __m256 Difference = _mm256_sub_ps(Own[0], _mm256_loadu_ps(Coordinates + Column));
            __m256 Squares = _mm256_mul_ps(Difference, Difference);
            for (int C = 1; C < Count; ++C) {
                Difference = _mm256_sub_ps(Own[C], _mm256_loadu_ps(Coordinates + C * Stride + Column));
                Squares = _mm256_add_ps(Squares, _mm256_mul_ps(Difference, Difference));
            }
            const __m256 Distance = _mm256_sqrt_ps(Squares);
            // Where F holds widened floats, both factors have 24-bit significands, so a product
            // needs at most 48 of double's 53 bits and only the additions round.
            const __m256d Low =
                _mm256_mul_pd(_mm256_loadu_pd(F + Column), _mm256_cvtps_pd(_mm256_castps256_ps128(Distance)));
            const __m256d High =
                _mm256_mul_pd(_mm256_loadu_pd(F + Column + 4), _mm256_cvtps_pd(_mm256_extractf128_ps(Distance, 1)));
            Sums[2 * Half] = _mm256_add_pd(Sums[2 * Half], Low);
            Sums[2 * Half + 1] = _mm256_add_pd(Sums[2 * Half + 1], High);
        }
    // Sums[0] to Sums[3] hold lanes 0–3, 4–7, 8–11 and 12–15, so this order joins lanes eight
    // apart first: lane 1 ends as (1 + 9) + (5 + 13).
    const __m256d Lanes = _mm256_add_pd(_mm256_add_pd(Sums[0], Sums[2]), _mm256_add_pd(Sums[1], Sums[3]));
    double Four[4];
    _mm256_storeu_pd(Four, Lanes);
    return (Four[0] + Four[1]) + (Four[2] + Four[3]);
}

__attribute__((target("avx512f"))) double RowShareOnAvx512(const double* F, const float* Coordinates, int Count,
                                                           int Stride, int Row, int First) {
    __m512 Own[DistanceShareCoordinates];
    for (int C = 0; C < Count; ++C) Own[C] = _mm512_set1_ps(Coordinates[C * Stride + Row]);
    __m512d Low = _mm512_setzero_pd(), High = _mm512_setzero_pd();
    for (int J = First; J < Stride; J += DistanceShareWidth) {
        __m512 Difference = _mm512_sub_ps(Own[0], _mm512_loadu_ps(Coordinates + J));
        __m512 Squares = _mm512_mul_ps(Difference, Difference);
        for (int C = 1; C < Count; ++C) {
            Difference = _mm512_sub_ps(Own[C], _mm512_loadu_ps(Coordinates + C * Stride + J));
            Squares = _mm512_add_ps(Squares, _mm512_mul_ps(Difference, Difference));
        }
        const __m512 Distance = _mm512_maskz_sqrt_ps(AllLanes, Squares);
        // Taken as four doubles because extracting eight floats needs AVX512DQ, while this build
        // asks for AVX512F alone; the casts change no bits.
        const __m256 DistanceHigh = _mm256_castpd_ps(_mm512_maskz_extractf64x4_pd(0xF, _mm512_castps_pd(Distance), 1));
        Low =
            _mm512_add_pd(Low, _mm512_mul_pd(_mm512_loadu_pd(F + J),
                                             _mm512_maskz_cvtps_pd(0xFF, _mm256_castpd_ps(_mm512_maskz_extractf64x4_pd(
                                                                             0xF, _mm512_castps_pd(Distance), 0)))));
        High =
            _mm512_add_pd(High, _mm512_mul_pd(_mm512_loadu_pd(F + J + 8), _mm512_maskz_cvtps_pd(0xFF, DistanceHigh)));
    }
    const __m512d Eight = _mm512_add_pd(Low, High);
    const __m256d Lanes =
        _mm256_add_pd(_mm512_maskz_extractf64x4_pd(0xF, Eight, 0), _mm512_maskz_extractf64x4_pd(0xF, Eight, 1));
    double Four[4];
    _mm256_storeu_pd(Four, Lanes);
    return (Four[0] + Four[1]) + (Four[2] + Four[3]);
}

// Keeps no array sized by coordinates, so Count may be anything from 1 up. The sixteen separate
// sums mirror the vector lanes, as one running sum would round differently.
double RowShareOnBaseline(const double* F, const float* Coordinates, int Count, int Stride, int Row, int First) {
    double Sums[DistanceShareWidth] = {};
    for (int J = First; J < Stride; J += DistanceShareWidth)
        for (int Lane = 0; Lane < DistanceShareWidth; ++Lane) {
            const float Distance = ComputedDistance(Coordinates, Count, Stride, Row, J + Lane);
            Sums[Lane] = Sums[Lane] + F[J + Lane] * static_cast<double>(Distance);
        }
    double Lanes[4];
    for (int Lane = 0; Lane < 4; ++Lane)
        Lanes[Lane] = (Sums[Lane] + Sums[Lane + 8]) + (Sums[Lane + 4] + Sums[Lane + 12]);
    return (Lanes[0] + Lanes[1]) + (Lanes[2] + Lanes[3]);
}

}  // namespace distance_share_detail

// DistanceSums also measures with this what the distances leave of Y's matrix, so its error bound
// relies on the row shares rounding exactly as here. Differences of 3 and 4 give 9 + 16 = 25,
// hence 5.
float ComputedDistance(const float* Coordinates, int Count, int Stride, int K, int L) {
    float Difference = Coordinates[K] - Coordinates[L];
    float Squares = Difference * Difference;
    for (int C = 1; C < Count; ++C) {
        Difference = Coordinates[C * Stride + K] - Coordinates[C * Stride + L];
        Squares = Squares + Difference * Difference;
    }
    return std::sqrt(Squares);
}

double DistanceRowShare(const double* F, const float* Coordinates, int Count, int Stride, int Row, int First) {
    using namespace distance_share_detail;
    static const auto Build = __builtin_cpu_supports("avx512f")
                                  ? &RowShareOnAvx512
                                  : elementary_detail::BatchFor(&RowShareOnAvx2, &RowShareOnBaseline);
    // Has to come before the call through Build: a ninth coordinate would be written past the end
    // of Own.
    if (Count > DistanceShareCoordinates) return RowShareOnBaseline(F, Coordinates, Count, Stride, Row, First);
    return Build(F, Coordinates, Count, Stride, Row, First);
}

}  // namespace parvelin
