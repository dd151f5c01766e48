#!/bin/bash
# Checks that every include keeps to the floors (in a second, before anything
# is installed or built); installs the dependencies, builds everything and
# runs every test; then checks an installation and the Debian package, runs
# every suite again under the address and undefined-behaviour sanitizers, and
# the suites that share the worker pool under ThreadSanitizer (but for their
# slow comparisons with single-threaded evaluations, which the two runs before
# hold).
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/check-layers.sh
bash tools/install-deps.sh
cmake --preset release
cmake --build --preset release
ctest --preset release
bash tools/check-install.sh
bash tools/check-sanitize.sh
bash tools/check-threads.sh
