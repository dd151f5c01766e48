# The measures, one function each, named as the Python module names them.

distance_correlation_sqr <- function(x, y, exact = FALSE, na.action = na.fail, threads = NULL) {
  sample <- .sample(x, y, na.action = na.action, complex = FALSE, complex_note = .coherences_take_complex)
  .scalar(.analyze(sample, "distance", threads = threads, exact = exact))
}

bias_corrected_distance_correlation_sqr <- function(x, y, exact = FALSE, na.action = na.fail, threads = NULL) {
  .scalar(.analyze(.u_sample(x, y, na.action = na.action), "bias-corrected", threads = threads, exact = exact))
}

partial_distance_correlation <- function(x, y, z, exact = FALSE, na.action = na.fail, threads = NULL) {
  sample <- .u_sample(x, y, z, na.action = na.action)
  .scalar(.analyze(sample, "partial", threads = threads, exact = exact))
}

similarity_correlation <- function(x, y, alpha = 2, sx = 1, sy = 1, exact = FALSE, na.action = na.fail,
                                   threads = NULL) {
  sample <- .sample(x, y, na.action = na.action, complex = FALSE, complex_note = .coherences_take_complex)
  parameters <- list(.parameter("alpha", alpha), .parameter("sx", sx), .parameter("sy", sy))
  .scalar(.analyze(sample, "similarity", parameters, threads, exact))
}

distance_coherence <- function(x, y, exact = FALSE, na.action = na.fail, threads = NULL) {
  sample <- .sample(x, y, na.action = na.action, complex = TRUE)
  .coherence(.analyze(sample, "distance", threads = threads, exact = exact))
}

similarity_coherence <- function(x, y, alpha = 2, sx = 1, sy = 1, exact = FALSE, na.action = na.fail,
                                 threads = NULL) {
  sample <- .sample(x, y, na.action = na.action, complex = TRUE)
  parameters <- list(.parameter("alpha", alpha), .parameter("sx", sx), .parameter("sy", sy))
  .coherence(.analyze(sample, "similarity", parameters, threads, exact))
}

fit_scales <- function(x, y, alpha = 2, exact = FALSE, na.action = na.fail, threads = NULL) {
  sample <- .sample(x, y, na.action = na.action)
  record <- .analyze(sample, "similarity", list(.parameter("alpha", alpha), 1, 1), threads, exact, fit = TRUE)
  .scale_fit(record$fit, record$exact$fit)
}

.scale_fit <- function(fit, exact) {
  result <- c(as.list(fit$values), list(evaluations = fit$evaluations))
  if (!is.null(exact)) result$exact <- exact
  structure(result, class = "parvelin_scale_fit")
}

print.parvelin_scale_fit <- function(x, digits = getOption("digits"), ...) {
  cat("Scales fitted by two Hooke-Jeeves searches over their logarithms\n")
  cat(sprintf("sx = %s, sy = %s: %s after %d evaluations\n", format(x$sx, digits = digits),
              format(x$sy, digits = digits), format(x$value, digits = digits), x$evaluations))
  invisible(x)
}
