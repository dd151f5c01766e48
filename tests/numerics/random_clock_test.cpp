// Kept apart from the other tests: the clock-seeded mode must be observed in a
// process where no fixed seed was ever set.
#include <gtest/gtest.h>

#include <vector>

#include "core/Random.h"

namespace parvelin {
namespace {

TEST(RandomClock, ReseedsInTheSameMillisecondNeverRepeatASequence) {
    std::vector<std::vector<Real>> Sequences;
    for (int Run = 0; Run < 50; ++Run) {
        Randomize();
        Sequences.push_back({Random(), Random(), Random()});
    }
    for (size_t A = 0; A < Sequences.size(); ++A)
        for (size_t B = A + 1; B < Sequences.size(); ++B)
            EXPECT_NE(Sequences[A], Sequences[B]) << A << " and " << B;
}

}  // namespace
}  // namespace parvelin
