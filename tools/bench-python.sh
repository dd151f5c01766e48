#!/bin/bash
# The Python module's distance_correlation_sqr in a loop of small calls, as a
# user runs it over columns, resamples or folds, beside what such a user
# writes in numpy: float64 double-centred distance matrices (dcor_np below).
# One process, the two side by side on the same uniform samples, at n = 10,
# 100 and 1000; each time the best of many short rounds, the two taking
# turns (other work on the machine only slows a round down), and the
# machine's load printed above.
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


def calls_for(f, x, y, seconds):
    """How many calls last about that long."""
    start, calls = time.perf_counter(), 0
    while time.perf_counter() - start < seconds or calls < 3:
        f(x, y)
        calls += 1
    return calls


def best_per_call(functions, x, y, rounds=40, seconds=0.01):
    """Seconds per call of each function: the fastest of many short rounds,
    the functions' rounds taking turns, so that both meet the same load."""
    calls = [calls_for(f, x, y, seconds) for f in functions]
    best = [float("inf")] * len(functions)
    for _ in range(rounds):
        for k, f in enumerate(functions):
            start = time.perf_counter()
            for _ in range(calls[k]):
                f(x, y)
            best[k] = min(best[k], (time.perf_counter() - start) / calls[k])
    return best


def shown(seconds):
    return f"{seconds * 1e6:.1f} µs" if seconds < 1e-3 else f"{seconds * 1e3:.2f} ms"


rng = np.random.default_rng(38)
print("| n | Parvelin | numpy float64 | ratio |")
print("|---|---|---|---|")
for n in (10, 100, 1000):
    x, y = rng.uniform(size=n), rng.uniform(size=n)
    ours, theirs = best_per_call([parvelin.distance_correlation_sqr, dcor_np], x, y)
    print(f"| {n} | {shown(ours)} | {shown(theirs)} | {theirs / ours:.1f}× |")
EOF
