#!/bin/bash
# Builds everything but the benchmarks with
# AddressSanitizer and UndefinedBehaviorSanitizer (the sanitize preset) and
# runs every suite, the window's on the offscreen platform; any sanitizer
# report ends its test with a failure.
# Expects the dependencies installed (tools/install-deps.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset sanitize
cmake --build --preset sanitize
# The file handle test leaves the process no free descriptor, and the
# sanitizer runtime needs a pipe to check the type of the exception it then
# catches: it would report a false "invalid vptr".
ctest --preset sanitize --exclude-regex '^SampleFiles\.ReportThatNoFileHandleIsLeft$'
