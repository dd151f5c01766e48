// The first pass of the filtered test of distances that reads no matrix of
// Y: in each order Y's distances are computed afresh, in floats, from its
// coordinates, which the cache holds, against X's folded triangle in floats
// (permutation/DistanceRowShares.h). A permutation then costs arithmetic
// rather than a gather across Y's N×N matrix, which bounded the pass by the
// memory's bandwidth; a batch of orders reads X's triangle once.
//
// The bound. F is X's folded matrix and B Y's centred one as stored; d_kl
// the distance the pass computes between Y's observations k and l from
// their coordinates, shifted and scaled by 2^−e_Y and rounded to floats (a
// function of the pair alone, symmetric); f_IJ = F_IJ·2^−e_X rounded to a
// float and Δ_IJ = F_IJ − 2^e_X·f_IJ. Both centrings of distances subtract a
// term of the row and one of the column, so for k ≠ l
//   B_kl = 2^e_Y·d_kl − s_k − s_l + R_kl,
// with s fitted to the rows' means and R, exactly, whatever is left: the
// errors of d and of the centring. With c_I = Σ_{J>I} F_IJ + Σ_{J<I} F_JI,
// for every order π, exactly,
//   Σ_{I≤J} F_IJ B_π(I)π(J) = 2^(e_X+e_Y) Σ_{I<J} f_IJ d_π(I)π(J)
//       + Σ_I (F_II B_π(I)π(I) − s_π(I) c_I)
//       + 2^e_Y Σ_{I<J} Δ_IJ d_π(I)π(J) + Σ_{I<J} F_IJ R_π(I)π(J).
// The pass computes the first line in double and the second in the
// extended type and leaves out the third. As {π(I), π(J)} runs over every
// pair of observations once, Cauchy–Schwarz bounds the third line by
// 2^e_Y·‖Δ‖·‖d‖ + ‖F‖·‖R‖, the norms over I < J (over k ≠ l for R, which
// covers both of a pair's orientations). The products f·d are exact in
// double; each goes through at most N/16 + 5 additions in its row share and
// N − 1 as the rows add up, so the double sum errs by at most
// γ_(2N+8)·‖f‖·‖d‖ (unit 2⁻⁵³). The second line, two products and two
// additions a row, errs by γ_(2N+1) of its terms' magnitudes, at most
// Σ|F_II|·max|B_kk| + max|s|·Σ|c_I| (unit 2⁻⁶⁴), plus 2⁻¹⁶⁴⁴⁵ a product
// that falls below the extended type's range; the c_I, each a sum of N − 1
// entries added through at most N + 1 additions, err by γ_(N+2) of their
// rows' magnitudes, max|s|·2Σ_{I<J}|F_IJ| in all; adding the two lines
// rounds once more. The R_kl are bounded from their computed values by γ_3
// of the magnitudes added.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "core/SampleView.h"
#include "core/WorkerPool.h"
#include "permutation/CentredSides.h"
#include "permutation/CompactPass.h"
#include "permutation/DistanceRowShares.h"

namespace parvelin {

class DistanceSums : public CompactPass {
public:
    // Y, of Exact's observations and 1 to MostCoordinates coordinates, is
    // the sample whose Euclidean distances Exact's Y matrix centres (by
    // either centring); another Y only makes R large, so that the filter
    // hands back more orders, never a wrong count. The setup's passes over
    // the matrices run on two threads of Pool.
    DistanceSums(const CentredSides& Exact, const SampleView& Y, WorkerPool& Pool);
    std::vector<Real> Sums(const std::vector<RowOrder>& Orders) const override;
    Real Error() const override { return Bound; }
    // Up to 32 orders share each row of X's triangle, as many as keep 96
    // rows of coordinates (768 KB at N = 2000) in the cache.
    int Batch() const override { return std::clamp(96 / Count, 8, 32); }

    // The most coordinates of Y for which computing the distances beats
    // reading them.
    static constexpr int MostCoordinates = DistanceShareCoordinates;

private:
    int N = 0;
    int Count = 0;   // Y's coordinates
    int Stride = 0;  // N rounded up to whole row shares
    Real Scale = 1;  // 2^(e_X+e_Y)
    // Row I of f from the first column its share takes to Stride, f_IJ at
    // J > I and 0 elsewhere; RowStarts[I] is where it begins.
    std::vector<float> F;
    std::vector<std::size_t> RowStarts;
    std::vector<float> Coordinates;                             // coordinate C of every observation, then C + 1
    std::vector<Real> XDiagonal, YDiagonal, RowTerms, Weights;  // F_II, B_kk, s_k, c_I
    Real Bound = 0;
};

}  // namespace parvelin
