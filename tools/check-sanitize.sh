#!/bin/bash
# Builds everything but the benchmarks, the Python module and the R package with
# AddressSanitizer and UndefinedBehaviorSanitizer (the sanitize preset) and
# runs every suite, the window's on the offscreen platform; any sanitizer
# report ends its test with a failure.
# The Python module and the R package are left out: a sanitized shared object
# loads only into a process whose first library is the sanitizer runtime
# (LD_PRELOAD into python3 or R), and then the runtime reports the
# interpreter's own allocations that live until exit. The engine, the fit and the permutation tests that the
# module calls run sanitized in the suites here.
# Expects the dependencies installed (tools/install-deps.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset sanitize
cmake --build --preset sanitize
# The file handle test leaves the process no free descriptor, and the
# sanitizer runtime needs a pipe to check the type of the exception it then
# catches: it would report a false "invalid vptr".
ctest --preset sanitize --exclude-regex '^SampleFiles\.ReportThatNoFileHandleIsLeft$'
