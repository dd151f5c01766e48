// One row's share of Σ_{J>I} f_IJ·d(y_I, y_J) for the filtered test of
// distances (permutation/DistanceSums.h): the distances computed in floats
// from coordinates already put in the permutation's order, each product
// with a float of X's triangle (widened to double) exact in double and
// summed in double. Two
// builds, for AVX-512, for AVX2 and for any x86-64 processor, perform the
// same operations lane by lane, so the share does not depend on the
// processor.
#pragma once

namespace parvelin {

// The columns a row share takes at once; rows are laid out in multiples of it.
constexpr int DistanceShareWidth = 16;

// The most coordinates a share keeps in the vector unit's registers.
constexpr int DistanceShareCoordinates = 8;

// The distance the row shares compute between two observations of
// Coordinates coordinates, each at Stride floats from the last: the squares
// of the differences added from the first coordinate on, and their root.
// Symmetric in K and L, since fl(a − b)² = fl(b − a)².
float ComputedDistance(const float* Coordinates, int Count, int Stride, int K, int L);

// Σ f[J]·d(y_Row, y_J) over the columns J from First (a multiple of
// DistanceShareWidth) to Stride, of the observations laid out as for
// ComputedDistance. Each of 16 lanes in double adds the products of every
// 16th column; lanes J and J + 8 meet, then J and J + 4, then the four in
// pairs. A product goes through at most Stride/16 + 4 additions. Up to
// DistanceShareCoordinates the share runs on the vector unit where the processor has
// AVX-512 or AVX2; more take the other build.
double DistanceRowShare(const double* F, const float* Coordinates, int Count, int Stride, int Row, int First);

namespace distance_share_detail {
// The three builds DistanceRowShare chooses from; the first two only where
// the processor has their instructions (and up to 8 coordinates).
double RowShareOnAvx512(const double* F, const float* Coordinates, int Count, int Stride, int Row, int First);
double RowShareOnAvx2(const double* F, const float* Coordinates, int Count, int Stride, int Row, int First);
double RowShareOnBaseline(const double* F, const float* Coordinates, int Count, int Stride, int Row, int First);
}  // namespace distance_share_detail

}  // namespace parvelin
