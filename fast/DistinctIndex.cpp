/*
 * Numbers the upper triangle pair by pair against a list of distinct values, then mirrors it,
 * giving up as soon as Find returns a negative number.
 */
#include "fast/DistinctIndex.h"

#include "fast/Mirror.h"
#include "stats/SquaredDistance.h"

namespace parvelin::fast {

bool DistinctIndex::Build(TwoShares& Shares, ValueNumbers& Numbering, const SampleView& Re, const SampleView* Im) {
    N = Re.N;
    Numbers.Resize(N);
    // Number 0 is taken by the diagonal's distance 0 before any pair is looked up.
    Values.assign(1, 0);
    Count = 1;
    Numbering.Forget();
    // For a real sample Re fills both places only to form the view, which is then not used.
    const ComplexView Complex{Re, Im != nullptr ? *Im : Re};
    for (int I = 1; I <= N; ++I) {
        std::uint16_t* Row = Numbers.Row(I);
        Row[I] = 0;
        for (int J = I + 1; J <= N; ++J) {
            const Real R = Im == nullptr ? SquaredDistance(Re, I, J) : ComplexSquaredDistance(Complex, I, J);
            const int Number = Numbering.Find(R, Values);
            if (Number < 0) {
                // No index: its storage is given back.
                Numbers.Release();
                // Assigning a new vector lets go of the memory, which clear() would keep.
                Values = std::vector<Real>();
                return false;
            }
            Row[J] = static_cast<std::uint16_t>(Number);
        }
    }
    Count = static_cast<int>(Values.size());
    MirrorUpper(Shares, N, Numbers.View().Entries());
    return true;
}

}  // namespace parvelin::fast
