#!/bin/bash
# The large-sample distance correlation beside R's energy package on the
# same samples: dcor2d (O(n log n), one coordinate each) against our sorted
# path, dcor (O(n²) time and memory) against our streamed path; then the
# bias-corrected statistic with its t-test, dcorT.test (O(n²)) against our
# sorted path, and ours alone at a million rows. R and energy
# are optional (Debian: r-base-core, r-cran-energy); without them this says
# so and stops.
#
#   tools/bench-large.sh [BUILD_DIR]     (default build/release)
set -euo pipefail

build=${1:-build/release}
timer=$build/bench/parvelin_large_timer
if ! Rscript -e 'suppressMessages(library(energy))' >/dev/null 2>&1; then
  echo "R with the energy package is not installed: nothing to compare."
  exit 0
fi
ptimer=$build/bench/parvelin_permutation_timer
[[ -x $ptimer ]] || { echo "$ptimer not found: build the release preset first." >&2; exit 1; }
[[ -x $timer ]] || { echo "$timer not found: build the release preset first." >&2; exit 1; }

sample=$(mktemp)
trap 'rm -f "$sample"' EXIT

# Seconds and the statistic of one R call on the sample file.
r_time() {
  Rscript -e "suppressMessages(library(energy))
    d <- as.matrix(read.table('$sample'))
    x <- d[, 1]; y <- d[, 2]
    t <- system.time(v <- $1)[['elapsed']]
    cat(sprintf('%.3f %.17g\n', t, v))"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", a / (b > 0 ? b : 1e-4) }'; }

printf '%-8s %-8s %10s %10s %8s   %s\n' rows call 'R s' 'ours s' ratio 'values (R, ours)'
for rows in 1000 10000 100000 1000000; do
  "$timer" --write-sample="$sample" --rows="$rows"
  read -r ours_s ours_v < <("$timer" --case=sorted --rows="$rows")
  read -r r_s r_v < <(r_time 'dcor2d(x, y)')
  printf '%-8s %-8s %10s %10s %8s   %s %s\n' "$rows" dcor2d "$r_s" "$ours_s" \
    "$(ratio "$r_s" "$ours_s")" "$r_v" "$ours_v"
  if ((rows <= 10000)); then
    read -r ours_s ours_v < <("$timer" --case=streamed --rows="$rows")
    read -r r_s r_v < <(r_time 'dcor(x, y)^2')
    printf '%-8s %-8s %10s %10s %8s   %s %s\n' "$rows" dcor "$r_s" "$ours_s" \
      "$(ratio "$r_s" "$ours_s")" "$r_v" "$ours_v"
  fi
done

# R*, its t-test and chi-square test by the sorted path; energy's dcorT.test.
printf '\n%-8s %-12s %10s %10s %8s   %s\n' rows call 'R s' 'ours s' ratio 'R*, t p-value (R, ours)'
for rows in 10000 1000000; do
  read -r ours_s _ ours_p ours_r ours_chi < <("$ptimer" --case=bias-corrected --rows="$rows")
  if ((rows <= 10000)); then
    "$ptimer" --write-sample="$sample" --rows="$rows"
    read -r r_s r_v < <(Rscript -e "suppressMessages(library(energy))
      d <- as.matrix(read.table('$sample'))
      t <- system.time(v <- dcorT.test(d[, 1], d[, 2]))[['elapsed']]
      cat(sprintf('%.3f %.17g/%.6g\n', t, v[['estimate']], v[['p.value']]))")
    printf '%-8s %-12s %10s %10s %8s   %s %s/%s\n' "$rows" dcorT.test "$r_s" "$ours_s" \
      "$(ratio "$r_s" "$ours_s")" "$r_v" "$ours_r" "$ours_p"
  else
    printf '%-8s %-12s %10s %10s %8s   %s/%s (chi-square %s)\n' "$rows" ours '-' "$ours_s" '-' "$ours_r" \
      "$ours_p" "$ours_chi"
  fi
done
