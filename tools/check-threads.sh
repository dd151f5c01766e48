#!/bin/bash
# Builds the suites that share the worker pool under ThreadSanitizer (the
# tsan preset) and runs them; a race report ends its test with a failure.
# Only the threaded suites: the others would add build and run time on a
# 2-core machine without a thread to check.
# Expects the dependencies installed (tools/install-deps.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

SUITES=(
  worker_pool_test engine_test fast_identity_test
  large_sorted_test large_streamed_test large_bias_corrected_test
  permutation_test sorted_permutation_test filtered_permutation_test partial_permutation_test
  fitted_permutations_test study_test dependence_matrix_test
)

# Left out here, and run by the release and sanitizer builds: the slow tests
# that hold a path to another evaluation (the reference loops, stored
# matrices, the exact test, the run of a unit's seed) or to a known value at
# many rows. Under ThreadSanitizer each takes up to minutes on 2 cores, spent
# in that single-threaded evaluation or in the many rows, not in the pool.
# Each suite keeps tests that put the pool's threads to work on the same
# path: two engines at once and any thread count (engine_test), the sorted
# statistic's sides and cross sum on one to three threads
# (large_sorted_test), the kept
# kernels and the errors raised in the fast path's shares
# (fast_identity_test), the thread counts, progress and cancelling of the
# streamed passes (large_streamed_test), the streamed bias-corrected and
# partial statistics (large_bias_corrected_test), the filter handing orders
# back (filtered_permutation_test), the study's thread counts,
# rejections and cancelling (study_test), and the dependence matrix's pairs
# and columns' shares on one and three threads (dependence_matrix_test).
REFERENCE_ONLY=(
  'Engines\.SamplesBeyondTwoThousandObservations'
  'FastIdentity\.DistanceStatisticsMatchTheReference'
  'FastIdentity\.SimilarityStatisticsMatchTheReference'
  'StreamedStatistics\.[A-Za-z]+WithTheReferenceToThirteenDigits'
  'SortedDistCorr\.AgreesWithTheReferenceToThirteenDigits'
  'SortedDistCorr\.AMillionRowsOfCorrelatedNormals'
  'LargeBiasCorrected\.ASampleWithItselfAtManyRows'
  'FilteredPermutations\.SameCountsAsTheExactTestForTheSameSeed'
  'Study\.AUnitIsTheRunWithTheUnitsSeed'
  'DependenceMatrix\.ColumnSharesGiveBcDistCorrOfEachPair'
)

join() { local IFS='|'; echo "$*"; }

cmake --preset tsan
cmake --build --preset tsan --target "${SUITES[@]}"
# Each test carries its program's name as its label.
ctest --preset tsan -j2 --label-regex "^($(join "${SUITES[@]}"))\$" \
  --exclude-regex "^($(join "${REFERENCE_ONLY[@]}"))\$"
