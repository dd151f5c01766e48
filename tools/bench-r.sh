#!/bin/bash
# The R package beside energy in one R session, on the same uniform samples:
# at n = 10 the cost of a call (parvelin's distance_correlation_sqr, energy's
# dcor squared, the tool's stats command for scale), and at n = 10^6, one
# coordinate a side, distance_correlation_sqr beside energy::dcor2d (both
# O(n log n)). Each time the best of several rounds, the two taking turns
# (other work on the machine only slows a round down); the machine's load is
# printed above.
# Goals: under 1 ms a call at n = 10; at least 8 times energy::dcor2d's speed
# at n = 10^6.
#
#   tools/bench-r.sh [BUILD_DIR]     (default build/release)
set -euo pipefail

build=${1:-build/release}
[[ -d $build/r/library/parvelin ]] || {
  echo "$build/r/library/parvelin not found: build the release preset first (with R's headers and Rcpp)." >&2
  exit 1
}

echo "load: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
R_LIBS=$build/r/library PARVELIN_CLI=$build/cli/parvelin-cli Rscript --vanilla - <<'EOF_R'
suppressPackageStartupMessages({library(parvelin); library(energy)})
set.seed(1)

# The best time of a call over rounds of `calls` calls each, for each of the
# functions, which take turns round by round.
best <- function(functions, rounds, calls) {
  times <- matrix(Inf, rounds, length(functions), dimnames = list(NULL, names(functions)))
  for (round in seq_len(rounds)) {
    for (name in names(functions)) {
      f <- functions[[name]]
      started <- proc.time()[["elapsed"]]
      for (i in seq_len(calls)) f()
      times[round, name] <- (proc.time()[["elapsed"]] - started) / calls
    }
  }
  apply(times, 2, min)
}
show <- function(seconds) {
  ifelse(seconds < 1e-3, sprintf("%.1f us", seconds * 1e6),
         ifelse(seconds < 1, sprintf("%.2f ms", seconds * 1e3), sprintf("%.2f s", seconds)))
}

x <- runif(10); y <- runif(10)
small <- best(list(parvelin = function() distance_correlation_sqr(x, y), energy = function() dcor(x, y)^2),
              rounds = 20, calls = 2000)
table <- tempfile()
writeLines(sprintf("%a %a", x, y), table)
tool <- system.time(for (i in 1:5) system2(Sys.getenv("PARVELIN_CLI"), c("stats", table, "--measure", "distance"),
                                           stdout = FALSE))[["elapsed"]] / 5
cat(sprintf("n = 10: parvelin %s a call, energy::dcor %s, parvelin-cli stats %s\n", show(small[["parvelin"]]),
            show(small[["energy"]]), show(tool)))

n <- 1e6
x <- runif(n); y <- x + runif(n)
large <- best(list(parvelin = function() distance_correlation_sqr(x, y), energy = function() dcor2d(x, y)),
              rounds = 3, calls = 1)
cat(sprintf("n = 10^6: parvelin %s, energy::dcor2d %s: %.1f times as fast (values %.15g and %.15g)\n",
            show(large[["parvelin"]]), show(large[["energy"]]), large[["energy"]] / large[["parvelin"]],
            distance_correlation_sqr(x, y), dcor2d(x, y)))
EOF_R
