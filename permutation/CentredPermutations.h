// The permutation test of a distance or similarity measure at given scales:
// every thread of Pool reads the same centred matrices, formed once.
#pragma once

#include <cstdint>

#include "permutation/CentredSides.h"
#include "permutation/PermutationRun.h"

namespace parvelin {

PermutationTest TestCentredSides(const CentredSides& Sides, std::int64_t Permutations, std::uint64_t Seed,
                                 const PermutationControls& Controls, WorkerPool& Pool);

}  // namespace parvelin
