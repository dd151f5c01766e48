# The one call into the compiled code, and the warnings of its record.

`%||%` <- function(a, b) if (is.null(a)) b else a

.constants <- function() .Call(C_parvelin_constants)

.limits <- local({
  kept <- NULL
  function() {
    if (is.null(kept)) kept <<- .constants()
    kept
  }
})

.whole <- function(name, value, first, last) {
  if (!is.numeric(value) || length(value) != 1L || is.na(value) || value != floor(value) ||
      value < first || value > last) {
    .refuse(sprintf("%s: a whole number from %s to %s is needed", name, format(first, scientific = FALSE),
                    format(last, scientific = FALSE)))
  }
  value
}

# A parameter of the similarity measure: a finite number, or a decimal text
# read to the 80-bit number nearest it, as the tool reads --sx.
.parameter <- function(name, value) {
  if (is.character(value) && length(value) == 1L && !is.na(value)) return(value)
  if (!is.numeric(value) || length(value) != 1L || !is.finite(value)) {
    .refuse(sprintf("%s: a finite number is needed (or its decimal text, read to 80 bits)", name))
  }
  as.double(value)
}

.threads <- function(threads) {
  if (is.null(threads)) return(.limits()$HARDWARE_THREADS)
  as.integer(.whole("threads", threads, 1, .limits()$MAX_THREADS))
}

# The record of the analysis of one measure; warns of a measure that is 0 by
# the variance threshold although the side is not constant, and of the
# partial measure's 0 by its definition, as the tool notes them.
.analyze <- function(sample, measure, parameters = list(2, 1, 1), threads = NULL, exact = FALSE, fit = FALSE,
                     permutations = 0, seed = 0, test = "permutation") {
  if (!is.logical(exact) || length(exact) != 1L || is.na(exact)) .refuse("exact: TRUE or FALSE is needed")
  record <- .Call(C_parvelin_analyze, sample$x, sample$y, sample$z, measure, parameters, fit, permutations,
                  seed, test, .threads(threads), exact)
  for (guarded in record$guarded) .warn_guarded(guarded)
  for (explained in record$explained) {
    warning(sprintf(paste0("partialDistCorr is 0 by its definition: given explains %s entirely (R*%sz = %s), ",
                           "so the denominator (1 - R*xz^2)(1 - R*yz^2) vanishes"),
                    c("x", "y")[explained$side + 1], c("x", "y")[explained$side + 1], explained$correlation),
            call. = FALSE)
  }
  record
}

.warn_guarded <- function(guarded) {
  side <- c("x", "y")[guarded$side + 1]
  kind <- if (guarded$similarity) "similarity" else "distance"
  bound <- "threshold 1e-05"
  if (guarded$standardized) {
    kind <- "bias-corrected distance"
    bound <- sprintf("threshold %s (1e-05 times the square of its mean distance)", guarded$threshold)
  }
  remedy <- if (guarded$standardized && guarded$below_standardized) {
    paste("its distances are nearly sums of one length per observation (as when all its observations but one",
          "are equal), which the U-centring removes whatever the units")
  } else if (guarded$standardized) {
    paste("its coordinates' units lie so far apart that the largest hide the rest; divide each coordinate by",
          "its standard deviation first (scale())")
  } else if (!guarded$similarity) {
    "its units are probably too small; divide each coordinate by its standard deviation first (scale())"
  } else {
    sprintf("the scale s%s does not tell its observations apart at this exponent; fit_scales finds one that does",
            side)
  }
  warning(sprintf("%s is 0 because the %s variance of %s, %s, is below the %s, although %s is not constant: %s",
                  guarded$measure, kind, side, guarded$variance, bound, side, remedy), call. = FALSE)
}

# Values with their exact texts as the attribute "exact" where asked for.
.with_exact <- function(values, exact) {
  if (is.null(exact)) return(values)
  attr(values, "exact") <- exact
  values
}

.scalar <- function(record) {
  value <- record$values[[1]]
  if (!is.null(record$exact)) attr(value, "exact") <- record$exact$values[1, ]
  value
}

.coherence <- function(record) {
  values <- record$values
  names(values) <- c("total", "real", "imaginary")
  exact <- record$exact$values
  if (!is.null(exact)) rownames(exact) <- names(values)
  .with_exact(values, exact)
}
