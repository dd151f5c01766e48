#!/bin/bash
# The dependence matrix end to end, as a user runs it, beside an R loop of
# energy's dcorT.test over the same pairs (R and energy are optional;
# Debian: r-base-core, r-cran-energy), in one sitting:
#   1. 200 columns x 1000 rows, every pair (19 900), bias-corrected dCor with
#      t-test p-values and BH q-values (goal: 300 times the R loop);
#   2. screening 20 000 predictors x 500 rows against one response, the same
#      statistics (goal: 100 times the R loop, and under 8 s);
#   3. 1000 columns x 1000 rows, every pair (499 500) of the distance
#      correlation (goal: under a minute).
# R's loop takes about 0.13 s a pair at 1000 rows: it runs on the first
# R_PAIRS pairs (or predictors) only, and its time is extrapolated per pair
# to the whole matrix, as the output says. With FULL=1 the tool runs every
# goal at its full size; otherwise it too runs on the first TOOL_COLUMNS
# columns of goals 1 and 3 and the first TOOL_PREDICTORS predictors of goal
# 2, extrapolated per pair, which the output says.
#
#   tools/bench-matrix.sh [BUILD_DIR]     (default build/release)
#   environment: THREADS (default: the cores), R_PAIRS (default 40),
#                TOOL_COLUMNS (default 60), TOOL_PREDICTORS (default 2000), FULL
set -euo pipefail

build=${1:-build/release}
cli=$build/cli/parvelin-cli
[[ -x $cli ]] || { echo "$cli not found: build the release preset first." >&2; exit 1; }
threads=${THREADS:-$(nproc)}
r_pairs=${R_PAIRS:-40}
tool_columns=${TOOL_COLUMNS:-60}
tool_predictors=${TOOL_PREDICTORS:-2000}
full=${FULL:-0}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A CSV of normal columns named v1, v2, ... (and a response y = v1^2 + noise
# first for screening), from a fixed seed.
table() {
  python3 - "$@" <<'PY'
import random, sys
columns, rows, path, response = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3], sys.argv[4] == "yes"
random.seed(columns * 7919 + rows)
with open(path, "w") as out:
    out.write(",".join((["y"] if response else []) + ["v%d" % (k + 1) for k in range(columns)]) + "\n")
    for _ in range(rows):
        cells = [random.gauss(0, 1) for _ in range(columns)]
        head = ["%.17g" % (cells[0] ** 2 + 0.5 * random.gauss(0, 1))] if response else []
        out.write(",".join(head + ["%.17g" % c for c in cells]) + "\n")
PY
}

seconds() {
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null || { echo "failed: $*" >&2; exit 1; }
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.2f", b - a }'
}
scaled() { awk -v t="$1" -v done="$2" -v all="$3" 'BEGIN { printf "%.1f", t * all / done }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.0f", a / (b > 0 ? b : 1e-4) }'; }
pairs() { echo $(($1 * ($1 - 1) / 2)); }

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg), threads: $threads"

# R: the loop over the first R_PAIRS pairs (or predictors), seconds a pair.
r_per_pair() {
  command -v Rscript >/dev/null && Rscript -e 'library(energy)' >/dev/null 2>&1 || { echo ""; return; }
  Rscript - "$@" <<'RS'
library(energy)
a <- commandArgs(TRUE); path <- a[1]; against <- a[2] == "yes"; wanted <- as.integer(a[3])
d <- as.matrix(read.csv(path))
start <- proc.time()[["elapsed"]]; done <- 0
if (against) {
  for (k in 2:(wanted + 1)) { p <- dcorT.test(d[, k], d[, 1])$p.value; done <- done + 1 }
} else {
  for (i in 1:(ncol(d) - 1)) for (j in (i + 1):ncol(d)) {
    if (done < wanted) { p <- dcorT.test(d[, i], d[, j])$p.value; done <- done + 1 }
  }
}
cat((proc.time()[["elapsed"]] - start) / done, "\n")
RS
}

# The table holds the columns the tool runs on: the first of the goal's,
# every one of them paired (or set against the response y).
goal() {  # NAME ROWS RESPONSE MEASURE COLUMNS ALL-PAIRS
  local name=$1 rows=$2 response=$3 measure=$4 shown=$5 all=$6
  table "$shown" "$rows" "$work/t.csv" "$response"
  local options=(--measure "$measure" --threads "$threads" --quiet)
  [[ $measure == bias-corrected ]] && options+=(--test t --adjust bh)
  local done ours
  if [[ $response == yes ]]; then
    done=$shown
    ours=$(seconds "$cli" matrix "$work/t.csv" --against y "${options[@]}") || exit 1
  else
    done=$(pairs "$shown")
    ours=$(seconds "$cli" matrix "$work/t.csv" "${options[@]}") || exit 1
  fi
  local whole
  whole=$(scaled "$ours" "$done" "$all")
  local how="measured"
  [[ $done != "$all" ]] && how="from $done of $all, per pair"
  printf '%s\n  parvelin-cli matrix: %8s s  (%s)\n' "$name" "$whole" "$how"
  [[ $measure == bias-corrected ]] || return 0
  local r
  r=$(r_per_pair "$work/t.csv" "$response" "$r_pairs")
  if [[ -z $r ]]; then
    echo "  R loop: R and energy are not installed"
    return 0
  fi
  local r_whole
  r_whole=$(scaled "$r" 1 "$all")
  printf '  R loop of dcorT.test: %8s s  (%s pairs, per pair)\n  ratio: %s times\n' "$r_whole" "$r_pairs" \
    "$(ratio "$r_whole" "$whole")"
}

if [[ $full == 1 ]]; then
  tool_columns=200 tool_predictors=20000
fi
goal "1. 200 columns x 1000 rows, 19 900 pairs, bias-corrected + t-test + BH" 1000 no bias-corrected \
  "$tool_columns" 19900
goal "2. 20 000 predictors x 500 rows against one response" 500 yes bias-corrected "$tool_predictors" 20000
[[ $full == 1 ]] && tool_columns=1000
goal "3. 1000 columns x 1000 rows, 499 500 pairs of the distance correlation" 1000 no distance "$tool_columns" 499500
