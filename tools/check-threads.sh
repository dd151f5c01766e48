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
  large_streamed_test large_sorted_test
  permutation_test fitted_permutations_test
)

cmake --preset tsan
cmake --build --preset tsan --target "${SUITES[@]}"
# Each test carries its program's name as its label.
ctest --preset tsan --label-regex "^($(IFS='|'; echo "${SUITES[*]}"))\$"
