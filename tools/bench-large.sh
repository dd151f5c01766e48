#!/bin/bash
# The large-sample distance correlation beside R's energy package on the
# same samples. First as a user runs them, whole commands on a file of a
# million rows: `parvelin-cli stats FILE --measure distance` against an R
# script that reads the file and calls dcor2d (and that call alone), each
# REPEATS times (default 3) with the best and the median, the peak memory
# and the load; then the similarity measure at 100 000 rows, the command
# alone (goal: 60 s on the project's two cores). Then in process:
# dcor2d (O(n log n), one coordinate each) against our sorted path, dcor
# (O(n²) time and memory) against our streamed path; then the bias-corrected
# statistic with its t-test, dcorT.test (O(n²)) against our sorted path, and
# ours alone at a million rows. R and energy are optional (Debian:
# r-base-core, r-cran-energy); without them this says so and stops.
#
#   tools/bench-large.sh [BUILD_DIR] [--commands]     (default build/release;
#                                                      --commands: the first part only)
set -euo pipefail

build=build/release
only_commands=false
for arg in "$@"; do
  if [[ $arg == --commands ]]; then only_commands=true; else build=$arg; fi
done
repeats=${REPEATS:-3}
timer=$build/bench/parvelin_large_timer
cli=$build/cli/parvelin-cli
if ! Rscript -e 'suppressMessages(library(energy))' >/dev/null 2>&1; then
  echo "R with the energy package is not installed: nothing to compare."
  exit 0
fi
ptimer=$build/bench/parvelin_permutation_timer
for tool in "$cli" "$timer" "$ptimer"; do
  [[ -x $tool ]] || { echo "$tool not found: build the release preset first." >&2; exit 1; }
done

sample=$(mktemp)
script=$(mktemp)
trap 'rm -f "$sample" "$script"' EXIT

# The best and the median of the numbers on standard input.
best_median() { sort -g | awk '{ v[NR] = $1 } END { printf "%.2f %.2f\n", v[1], v[int((NR + 1) / 2)] }'; }

# Wall seconds, peak MB and processor seconds of a whole command, its
# output discarded.
wall_peak() {
  /usr/bin/time -f '%e %M %U %S' -o "$script.time" "$@" >/dev/null
  awk '{ printf "%s %.0f %.2f\n", $1, $2 / 1024, $3 + $4 }' "$script.time"
  rm -f "$script.time"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", a / (b > 0 ? b : 1e-4) }'; }

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
"$timer" --write-sample="$sample" --rows=1000000
cat > "$script" <<R
suppressMessages(library(energy))
d <- as.matrix(read.table('$sample'))
t <- system.time(v <- dcor2d(d[, 1], d[, 2]))[['elapsed']]
cat(sprintf('%.3f %.17g\n', t, v), file = stderr())
R
ours=() ours_mb=() r_whole=() r_call=()
for ((k = 0; k < repeats; ++k)); do
  read -r s mb _ < <(wall_peak "$cli" stats "$sample" --measure distance --quiet)
  ours+=("$s") ours_mb+=("$mb")
  start=$(date +%s.%N)
  read -r call r_v < <(Rscript "$script" 2>&1 >/dev/null)
  r_whole+=("$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { printf "%.2f", b - a }')")
  r_call+=("$call")
done
read -r ours_best ours_median < <(printf '%s\n' "${ours[@]}" | best_median)
read -r whole_best whole_median < <(printf '%s\n' "${r_whole[@]}" | best_median)
read -r call_best call_median < <(printf '%s\n' "${r_call[@]}" | best_median)
peak=$(printf '%s\n' "${ours_mb[@]}" | sort -n | tail -1)
ours_v=$("$cli" stats "$sample" --measure distance --quiet | awk '{ print $2 }')
printf '\n%s\n' "distance correlation of 10^6 rows, whole commands, $repeats runs (best, median seconds):"
printf '  %-52s %7s %7s   peak %s MB   %s\n' "parvelin-cli stats FILE --measure distance" "$ours_best" \
  "$ours_median" "$peak" "$ours_v"
printf '  %-52s %7s %7s   %s\n' "Rscript: read.table(FILE), dcor2d" "$whole_best" "$whole_median" "$r_v"
printf '  %-52s %7s %7s\n' "  of which the dcor2d call" "$call_best" "$call_median"
printf '  ratio whole vs whole %s (median %s), ours whole vs the dcor2d call alone %s (median %s); goal 8\n' \
  "$(ratio "$whole_best" "$ours_best")" "$(ratio "$whole_median" "$ours_median")" \
  "$(ratio "$call_best" "$ours_best")" "$(ratio "$call_median" "$ours_median")"

"$timer" --write-sample="$sample" --rows=100000
sim=() sim_mb=() sim_cpu=()
for ((k = 0; k < repeats; ++k)); do
  read -r s mb cpu < <(wall_peak "$cli" stats "$sample" --measure similarity --quiet)
  sim+=("$s") sim_mb+=("$mb") sim_cpu+=("$cpu")
done
read -r sim_best sim_median < <(printf '%s\n' "${sim[@]}" | best_median)
read -r cpu_best cpu_median < <(printf '%s\n' "${sim_cpu[@]}" | best_median)
printf '\n%s\n' "similarity correlation of 10^5 rows, $repeats runs (best, median seconds):"
printf '  %-52s %7s %7s   processor %s %s   peak %s MB   goal 60 s\n' \
  "parvelin-cli stats FILE --measure similarity" "$sim_best" "$sim_median" "$cpu_best" "$cpu_median" \
  "$(printf '%s\n' "${sim_mb[@]}" | sort -n | tail -1)"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
$only_commands && exit 0
echo

# Seconds and the statistic of one R call on the sample file.
r_time() {
  Rscript -e "suppressMessages(library(energy))
    d <- as.matrix(read.table('$sample'))
    x <- d[, 1]; y <- d[, 2]
    t <- system.time(v <- $1)[['elapsed']]
    cat(sprintf('%.3f %.17g\n', t, v))"
}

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
