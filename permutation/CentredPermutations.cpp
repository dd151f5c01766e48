/*
 * Hands the orders of a permutation test to one shared CentredSides, singly or in batches. The
 * workers that RunPermutations gets from the factory own no matrices, just a reference, so Sides
 * must outlive the run; they can share it because Statistics is const.
 */
#include "permutation/CentredPermutations.h"

namespace parvelin {
namespace {

class CentredWorker : public PermutationWorker {
public:
    explicit CentredWorker(const CentredSides& Sides) : Sides(Sides) {}
    std::vector<Real> Statistics(const RowOrder& Rows) override { return Sides.Statistics(Rows); }
    int Batch() const override { return 8; }
    std::vector<std::vector<Real>> BatchStatistics(const std::vector<RowOrder>& Orders) override {
        return Sides.Statistics(Orders);
    }

private:
    const CentredSides& Sides;
};

}  // namespace

PermutationTest TestCentredSides(const CentredSides& Sides, std::int64_t Permutations, std::uint64_t Seed,
                                 const PermutationControls& Controls, WorkerPool& Pool) {
    return RunPermutations(
        Sides.N(), Permutations, Seed, [&Sides] { return std::make_unique<CentredWorker>(Sides); }, Controls,
        Pool);
}

}  // namespace parvelin
