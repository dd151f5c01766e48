#!/bin/bash
# Permutation tests end to end, as a user runs them: the distance and the
# similarity correlation with 999 permutations at n = 2000, and a fitted-scale
# test of "Line y=x" with 99 permutations; beside them, where R and its energy
# package are installed (optional; Debian: r-base-core, r-cran-energy),
# energy's dcor.test and dcov.test on the same sample, with the ratio. Then
# the in-process tests beside energy on the same sample files: one coordinate
# a side by the sorted path (goal: 50 times dcor.test at n = 2000, R = 999,
# medians of three runs; and 999 permutations of 100 000 rows in minutes),
# three coordinates a side filtered and exact, the partial measure beside
# pdcor.test; and three coordinates a side as a user runs it, the whole
# command `stats FILE --p 3 --q 3 --measure distance --permutations 999`
# (goal: 8 times dcor.test, medians of three runs, ours and R's alternating).
#
#   tools/bench-permutations.sh [BUILD_DIR]     (default build/release)
set -euo pipefail

build=${1:-build/release}
cli=$build/cli/parvelin-cli
timer=$build/bench/parvelin_large_timer
ptimer=$build/bench/parvelin_permutation_timer
for tool in "$cli" "$timer" "$ptimer"; do
  [[ -x $tool ]] || { echo "$tool not found: build the release preset first." >&2; exit 1; }
done

sample=$(mktemp)
one=$(mktemp)
three=$(mktemp)
trap 'rm -f "$sample" "$one" "$three"' EXIT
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

# The in-process tests: wall seconds of one case of the timer.
timed() { "$ptimer" "$@" | awk '{ print $1 }'; }
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
"$ptimer" --write-sample="$one" --rows="$rows" --coordinates=1
"$ptimer" --write-sample="$three" --rows="$rows" --coordinates=3
ours_sorted=$(median "$(timed --case=sorted --rows="$rows" --permutations=999)" \
  "$(timed --case=sorted --rows="$rows" --permutations=999)" "$(timed --case=sorted --rows="$rows" --permutations=999)")
ours_exact3=$(timed --case=exact --rows="$rows" --coordinates=3 --permutations=999)
ours_filtered3=$(timed --case=filtered --rows="$rows" --coordinates=3 --permutations=999)
ours_partial=$(timed --case=partial --rows=1000 --permutations=199)
ours_sorted_1e5=$(timed --case=sorted --rows=100000 --permutations=999)
printf '%-58s %8s s\n' "sorted path, one coordinate a side, n = $rows, 999 (median)" "$ours_sorted" \
  "exact, three coordinates a side, n = $rows, 999" "$ours_exact3" \
  "filtered, three coordinates a side, n = $rows, 999" "$ours_filtered3" \
  "partial given Z, n = 1000, 199 permutations" "$ours_partial" \
  "sorted path, one coordinate a side, n = 100000, 999" "$ours_sorted_1e5"

if ! Rscript -e 'suppressMessages(library(energy))' >/dev/null 2>&1; then
  echo "R with the energy package is not installed: nothing to compare."
  exit 0
fi

# Seconds of one energy call on a sample file of the timer (X, Y, Z of P
# columns each).
r_seconds() {
  Rscript -e "suppressMessages(library(energy))
    d <- as.matrix(read.table('$1')); p <- $2
    x <- d[, 1:p]; y <- d[, (p + 1):(2 * p)]; z <- d[, (2 * p + 1):(3 * p)]
    set.seed(1)
    cat(sprintf('%.2f', system.time($3)[['elapsed']]))"
}
r_one=$(median "$(r_seconds "$one" 1 'dcor.test(x, y, R = 999)')" "$(r_seconds "$one" 1 'dcor.test(x, y, R = 999)')" \
  "$(r_seconds "$one" 1 'dcor.test(x, y, R = 999)')")
# Three coordinates a side: the whole command and the R call, alternating.
whole=() r_threes=()
for run in 1 2 3; do
  whole+=("$(seconds "$cli" stats "$three" --p 3 --q 3 --measure distance --permutations 999 --seed 1 --quiet)")
  r_threes+=("$(r_seconds "$three" 3 'dcor.test(x, y, R = 999)')")
done
ours_whole3=$(median "${whole[@]}")
r_three=$(median "${r_threes[@]}")
head -n 1000 "$one" > "$sample"
r_partial=$(r_seconds "$sample" 1 'pdcor.test(x, y, z, R = 199)')
printf '%-58s %8s s   ratio: %s (goal 50)\n' "R energy dcor.test, one coordinate, n = $rows, R = 999 (median)" "$r_one" \
  "$(ratio "$r_one" "$ours_sorted")"
printf '%-58s %8s s   (%s)\n' "ours, whole command, three coordinates, n = $rows, 999 (median)" "$ours_whole3" "${whole[*]}"
printf '%-58s %8s s   (%s) ratio: %s whole command (goal 8); in process %s filtered, %s exact\n' \
  "R energy dcor.test, three coordinates, n = $rows, R = 999 (median)" "$r_three" "${r_threes[*]}" \
  "$(ratio "$r_three" "$ours_whole3")" "$(ratio "$r_three" "$ours_filtered3")" "$(ratio "$r_three" "$ours_exact3")"
printf '%-58s %8s s   ratio: %s\n' "R energy pdcor.test, n = 1000, R = 199" "$r_partial" \
  "$(ratio "$r_partial" "$ours_partial")"
"$timer" --write-sample="$sample" --rows="$rows"
for call in dcor.test dcov.test; do
  r_s=$(Rscript -e "suppressMessages(library(energy))
    d <- as.matrix(read.table('$sample'))
    set.seed(1)
    cat(sprintf('%.2f', system.time($call(d[, 1], d[, 2], R = 999))[['elapsed']]))")
  printf '%-58s %8s s   ratio R / ours (distance): %s\n' "R energy $call, n = $rows, R = 999" "$r_s" \
    "$(ratio "$r_s" "$ours_dist")"
done
