# The test of independence, as an "htest" that print() shows as it shows
# cor.test's and energy's dcor.test's.

.measure_names <- c(distance = "squared distance correlation", `bias-corrected` = "bias-corrected distance correlation",
                    partial = "partial distance correlation", similarity = "similarity correlation")

independence_test <- function(x, y, measure = c("distance", "bias-corrected", "partial", "similarity"),
                              permutations = NULL, seed = NULL, test = c("permutation", "t", "chi-square"),
                              fit = FALSE, alpha = NULL, sx = NULL, sy = NULL, given = NULL, exact = FALSE,
                              na.action = na.fail, threads = NULL) {
  data.name <- paste(deparse1(substitute(x)), "and", deparse1(substitute(y)))
  if (!is.null(given)) data.name <- paste(data.name, "given", deparse1(substitute(given)))
  measure <- match.arg(measure)
  test <- match.arg(test)
  if (!is.logical(fit) || length(fit) != 1L || is.na(fit)) .refuse("fit: TRUE or FALSE is needed")
  drawn <- test == "permutation" || !is.null(permutations)
  fault <- .Call(C_parvelin_analysis_fault, measure, test, fit, if (drawn) 1 else 0, !is.null(seed), !is.null(given),
                 !is.null(sx) || !is.null(sy))
  if (!is.null(fault)) .refuse(.fault(fault, measure, test))
  if (measure != "similarity") {
    for (name in c("alpha", "sx", "sy")) {
      if (!is.null(get(name))) {
        .refuse(sprintf(paste0("%s is a parameter of the similarity measure; measure %s has none: drop %s, or ",
                               "pass measure = \"similarity\""), name, measure, name))
      }
    }
  }
  if (test != "permutation") {
    permutations <- 0
  } else {
    permutations <- .whole("permutations", if (is.null(permutations)) 999 else permutations, 1,
                           .limits()$MAX_PERMUTATIONS)
    # R's generator draws the seed, so that set.seed() repeats the test.
    seed <- if (is.null(seed)) floor(runif(1, 0, 2^32)) else .whole("seed", seed, 0, 2^32 - 1)
  }
  sample <- if (measure %in% c("bias-corrected", "partial")) .u_sample(x, y, given, na.action)
            else .sample(x, y, na.action = na.action)
  parameters <- list(.parameter("alpha", alpha %||% 2), .parameter("sx", sx %||% 1), .parameter("sy", sy %||% 1))
  record <- .analyze(sample, measure, parameters, threads, exact, fit, permutations, seed %||% 0, test)
  statistic <- record$values[1]
  method <- switch(test,
                   permutation = sprintf("Permutation test of independence by the %s%s",
                                         if (sample$complex) sub("correlation", "coherence", .measure_names[[measure]])
                                         else .measure_names[[measure]],
                                         if (fit) ", scales fitted to each permutation" else ""),
                   t = "t-test of independence by the bias-corrected distance correlation",
                   `chi-square` = "Chi-square test of independence by the bias-corrected distance correlation")
  result <- list(statistic = statistic,
                 parameter = if (permutations > 0) c(permutations = permutations, seed = seed),
                 p.value = record$p.values[[1]],
                 estimate = if (sample$complex) .coherence(record)[c("total", "real", "imaginary")] else statistic,
                 null.value = stats::setNames(0, names(statistic)),
                 alternative = "greater",
                 method = paste0(method, " (Parvelin, 80-bit)"),
                 data.name = data.name,
                 permutations = permutations,
                 seed = if (permutations > 0) seed,
                 measure = measure,
                 test = test)
  if (sample$complex) result$p.values <- stats::setNames(record$p.values, c("total", "real", "imaginary"))
  if (fit) result$fit <- .scale_fit(record$fit, record$exact$fit)
  if (exact) result$exact <- record$exact
  structure(result, class = "htest")
}
