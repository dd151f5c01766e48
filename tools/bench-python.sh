#!/bin/bash
# The Python module's distance_correlation_sqr in a loop of small calls, as a
# user runs it over columns, resamples or folds, beside what such a user
# writes in numpy: float64 double-centred distance matrices (dcor_np below).
# One process, the two side by side on the same uniform samples, at n = 10,
# 100 and 1000; each time the best of several rounds (other work on the
# machine only slows a round down), and the machine's load printed above.
# Goal: Parvelin at least 3 times as fast as numpy at every n.
#
#   tools/bench-python.sh [BUILD_DIR]     (default build/release)
set -euo pipefail

build=${1:-build/release}
[[ -f $build/python/parvelin/__init__.py ]] || {
  echo "$build/python/parvelin not found: build the release preset first." >&2
  exit 1
}
python=${PYTHON:-/usr/bin/python3}

echo "load: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
PYTHONPATH=$build/python PYTHONDONTWRITEBYTECODE=1 "$python" - <<'EOF'
import time

import numpy as np

import parvelin


def dcor_np(x, y):
    a = np.abs(x[:, None] - x[None, :]); b = np.abs(y[:, None] - y[None, :])
    A = a - a.mean(0) - a.mean(1)[:, None] + a.mean(); B = b - b.mean(0) - b.mean(1)[:, None] + b.mean()
    return (A * B).mean() / np.sqrt((A * A).mean() * (B * B).mean())


def best_per_call(f, x, y, budget):
    """The fastest of several rounds, in seconds per call; a round makes
    enough calls to last about a tenth of the budget."""
    start, calls = time.perf_counter(), 0
    while time.perf_counter() - start < budget / 10 or calls < 3:
        f(x, y)
        calls += 1
    best = float("inf")
    for _ in range(10):
        start = time.perf_counter()
        for _ in range(calls):
            f(x, y)
        best = min(best, (time.perf_counter() - start) / calls)
    return best


def shown(seconds):
    return f"{seconds * 1e6:.1f} µs" if seconds < 1e-3 else f"{seconds * 1e3:.2f} ms"


rng = np.random.default_rng(38)
print("| n | Parvelin | numpy float64 | ratio |")
print("|---|---|---|---|")
for n in (10, 100, 1000):
    x, y = rng.uniform(size=n), rng.uniform(size=n)
    ours = best_per_call(parvelin.distance_correlation_sqr, x, y, 2.0)
    theirs = best_per_call(dcor_np, x, y, 2.0)
    print(f"| {n} | {shown(ours)} | {shown(theirs)} | {theirs / ours:.1f}× |")
EOF
