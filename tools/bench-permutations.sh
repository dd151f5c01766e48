#!/bin/bash
# Permutation tests end to end, as a user runs them: the distance and the
# similarity correlation with 999 permutations at n = 2000, and a fitted-scale
# test of "Line y=x" with 99 permutations; beside them, where R and its energy
# package are installed (optional; Debian: r-base-core, r-cran-energy),
# energy's dcor.test and dcov.test on the same sample, with the ratio.
#
#   tools/bench-permutations.sh [BUILD_DIR]     (default build/release)
set -euo pipefail

build=${1:-build/release}
cli=$build/cli/parvelin-cli
timer=$build/bench/parvelin_large_timer
for tool in "$cli" "$timer"; do
  [[ -x $tool ]] || { echo "$tool not found: build the release preset first." >&2; exit 1; }
done

sample=$(mktemp)
trap 'rm -f "$sample"' EXIT
rows=2000
"$timer" --write-sample="$sample" --rows="$rows"

# Wall seconds of a command, its output discarded.
seconds() {
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.2f", b - a }'
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", a / (b > 0 ? b : 1e-4) }'; }

ours_dist=$(seconds "$cli" stats "$sample" --measure distance --permutations 999 --seed 1 --quiet)
ours_sim=$(seconds "$cli" stats "$sample" --measure similarity --permutations 999 --seed 1 --quiet)
ours_fit=$(seconds "$cli" run line --fit --no-file --permutations 99 --seed 1 --quiet)
printf '%-58s %8s s\n' "distance correlation, n = $rows, 999 permutations" "$ours_dist" \
  "similarity correlation, n = $rows, 999 permutations" "$ours_sim" \
  "fitted similarity, Line y=x (n = 1000), 99 permutations" "$ours_fit"

if ! Rscript -e 'suppressMessages(library(energy))' >/dev/null 2>&1; then
  echo "R with the energy package is not installed: nothing to compare."
  exit 0
fi
for call in dcor.test dcov.test; do
  r_s=$(Rscript -e "suppressMessages(library(energy))
    d <- as.matrix(read.table('$sample'))
    set.seed(1)
    cat(sprintf('%.2f', system.time($call(d[, 1], d[, 2], R = 999))[['elapsed']]))")
  printf '%-58s %8s s   ratio R / ours (distance): %s\n' "R energy $call, n = $rows, R = 999" "$r_s" \
    "$(ratio "$r_s" "$ours_dist")"
done
