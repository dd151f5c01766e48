#!/bin/bash
# Power studies beside an R loop of energy's dcor.test over the same design,
# in one sitting: "Line y=x" (x evenly spaced on [0, 1], y = x plus noise)
# at each noise level, each repetition a fresh sample and a permutation test
# of 199 permutations.
#   n = 100,  5 levels x 100 repetitions, distance    (goal: 10 times the R loop)
#   n = 1000, 4 levels x 50 repetitions,  distance    (goal: 50 times)
#   n = 1000, 4 levels x 50 repetitions,  similarity  (goal: 3.4 times the R distance loop)
# and the similarity measure's test of a 2000-row file with 999 permutations
# (`stats FILE --measure similarity --permutations 999`) beside dcor.test's.
# Each of ours runs three times (median); R's loops once, as they take
# minutes; the load average is printed beside each figure. With BEFORE, a
# build directory of an earlier version, its study commands run beside ours.
#
#   tools/bench-study.sh [BUILD_DIR] [BEFORE]     (default build/release)
set -euo pipefail

build=${1:-build/release}
before=${2:-}
cli=$build/cli/parvelin-cli
timer=$build/bench/parvelin_large_timer
for tool in "$cli" "$timer"; do
  [[ -x $tool ]] || { echo "$tool not found: build the release preset first." >&2; exit 1; }
done
if ! Rscript -e 'suppressMessages(library(energy))' >/dev/null 2>&1; then
  echo "R with the energy package (Debian: r-base-core, r-cran-energy) is needed beside ours." >&2
  exit 1
fi

load() { cut -d' ' -f1 /proc/loadavg; }

# Wall seconds of a command, its output discarded.
seconds() {
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }'
}
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", a / (b > 0 ? b : 1e-4) }'; }

# Median of three runs of a study, and the load before each.
study() {
  local tool=$1 runs=() loads=()
  shift
  for run in 1 2 3; do
    loads+=("$(load)")
    runs+=("$(seconds "$tool" study line "$@" --permutations 199 --seed 1 --quiet)")
  done
  echo "$(median "${runs[@]}") (${runs[*]}; load ${loads[*]})"
}

# Seconds of the R loop over a design: levels, repetitions, n.
r_loop() {
  Rscript -e "suppressMessages(library(energy))
    set.seed(1)
    levels <- c($1); n <- $3
    cat(sprintf('%.2f', system.time(for (a in levels) for (r in 1:$2) {
      x <- seq(0, 1, length.out = n); y <- x + a * rnorm(n)
      dcor.test(x, y, R = 199)
    })[['elapsed']]))"
}

report() { printf '%-62s %s\n' "$1" "$2"; }

small=(--noise 0,0.25,0.5,0.75,1 --reps 100 --n 100)
large=(--noise 0,0.5,1,2 --reps 50 --n 1000)

echo "n = 100, 5 levels x 100 repetitions, 199 permutations, distance"
l=$(load); r100=$(r_loop "0, 0.25, 0.5, 0.75, 1" 100 100)
report "  R loop of dcor.test" "$r100 s (load $l)"
s100=$(study "$cli" "${small[@]}" --measure distance)
report "  parvelin-cli study" "$s100"
report "  ratio" "$(ratio "$r100" "${s100%% *}") (goal 10)"
[[ -n $before ]] && report "  before" "$(study "$before/cli/parvelin-cli" "${small[@]}" --measure distance)"

echo "n = 1000, 4 levels x 50 repetitions, 199 permutations"
l=$(load); r1000=$(r_loop "0, 0.5, 1, 2" 50 1000)
report "  R loop of dcor.test" "$r1000 s (load $l)"
d1000=$(study "$cli" "${large[@]}" --measure distance)
report "  parvelin-cli study, distance" "$d1000"
report "  ratio" "$(ratio "$r1000" "${d1000%% *}") (goal 50)"
[[ -n $before ]] && report "  before, distance" "$(study "$before/cli/parvelin-cli" "${large[@]}" --measure distance)"
s1000=$(study "$cli" "${large[@]}" --measure similarity)
report "  parvelin-cli study, similarity" "$s1000"
report "  ratio to the R distance loop" "$(ratio "$r1000" "${s1000%% *}") (goal 3.4)"
[[ -n $before ]] && report "  before, similarity" "$(study "$before/cli/parvelin-cli" "${large[@]}" --measure similarity)"

echo "n = 2000, one sample file, 999 permutations"
sample=$(mktemp)
trap 'rm -f "$sample"' EXIT
"$timer" --write-sample="$sample" --rows=2000
stats() {
  local tool=$1 runs=() loads=()
  for run in 1 2 3; do
    loads+=("$(load)")
    runs+=("$(seconds "$tool" stats "$sample" --measure similarity --permutations 999 --seed 1 --quiet)")
  done
  echo "$(median "${runs[@]}") (${runs[*]}; load ${loads[*]})"
}
sim2000=$(stats "$cli")
report "  stats --measure similarity --permutations 999" "$sim2000"
[[ -n $before ]] && report "  before" "$(stats "$before/cli/parvelin-cli")"
l=$(load)
r2000=$(Rscript -e "suppressMessages(library(energy))
  d <- as.matrix(read.table('$sample'))
  set.seed(1)
  cat(sprintf('%.2f', system.time(dcor.test(d[, 1], d[, 2], R = 999))[['elapsed']]))")
report "  R dcor.test, R = 999" "$r2000 s (load $l)"
report "  ratio" "$(ratio "$r2000" "${sim2000%% *}")"
