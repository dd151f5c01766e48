// The permutation test of the similarity measure at fitted scales. A p-value
// counted against statistics at the scales fitted to the observed sample
// would be too small: the fit chose those scales because they make this
// sample look most dependent. So every permutation repeats the whole fit on
// its permuted sample, and the statistic is the fitted measure (for a complex
// sample also the shares Re and Im at the permutation's fitted scales), at
// the cost of one fit per permutation.
#pragma once

#include <cstdint>

#include "run/ScaleFit.h"
#include "engine/Engine.h"
#include "permutation/PermutationRun.h"

namespace parvelin {

// Each thread of Pool fits on an engine of its own on Path, from the start
// and with the steps of Fit (its progress receiver and cancel flag are
// replaced: the cancel flag of Controls stops the fits too, and Controls'
// progress counts their evaluations). The engines work on Pool too: a fit
// splits its work over the pool's threads that the permutations leave idle.
PermutationTest TestFittedPermutations(const FitSample& Sample, Real Alpha, const FitOptions& Fit,
                                       StatisticsPath Path, std::int64_t Permutations, std::uint64_t Seed,
                                       const PermutationControls& Controls, WorkerPool& Pool);

}  // namespace parvelin
