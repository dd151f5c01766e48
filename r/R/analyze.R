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

# The record of the analysis job of one measure; its refusals stop, its
# notes of a measure's 0 (by the variance threshold although the side is not
# constant, or the partial measure's by its definition) warn, in this
# package's arguments.
.analyze <- function(sample, measure, parameters = list(2, 1, 1), threads = NULL, exact = FALSE, fit = FALSE,
                     permutations = 0, seed = 0, test = "permutation") {
  if (!is.logical(exact) || length(exact) != 1L || is.na(exact)) .refuse("exact: TRUE or FALSE is needed")
  record <- .Call(C_parvelin_analyze, sample$x, sample$y, sample$z, measure, parameters, fit, permutations,
                  seed, test, .threads(threads), exact)
  if (!is.null(record$refused)) .refuse(.refusal(record$refused, measure, test))
  for (note in record$notes) warning(.note(note), call. = FALSE)
  record
}

# The faults among the arguments that the tool refuses too, by their names.
.no_permutations <- paste("test \"{test}\" draws no permutations; drop permutations and seed, or use",
                          "test = \"permutation\"")
.faults <- c(
  "fit without similarity" = "fit fits the similarity measure; measure {measure} excludes it",
  "fit with scales" = "fit finds the scales itself; it excludes sx and sy",
  "seed without permutations" = .no_permutations,
  "partial without z" = "measure \"partial\" removes given from x and y; pass given = z",
  "z without partial" = "given is z of the partial measure; pass measure = \"partial\"",
  "complex u-centred" = "the bias-corrected and the partial measure take real samples",
  "test without bias-corrected" = "test \"{test}\" tests the bias-corrected measure; pass measure = \"bias-corrected\"",
  "test with permutations" = .no_permutations,
  "permutations needed" = "the permutation test needs permutations"
)

.fault <- function(fault, measure, test) .fill(.faults[[fault]], measure = measure, test = test)

# The text with each {name} replaced by the argument of that name.
.fill <- function(text, ...) {
  values <- list(...)
  for (name in names(values)) text <- gsub(paste0("{", name, "}"), values[[name]], text, fixed = TRUE)
  text
}

# What the job refuses of a sample, in this package's arguments.
.refusal <- function(refused, measure, test) {
  switch(refused$kind,
         "too few rows" = sprintf("%d rows of numbers; the bias-corrected and the partial measure need at least 4",
                                  refused$rows),
         "permutation test too large" =
           sprintf(paste0("permutations: the sample has %d rows; a permutation test keeps N x N matrices in ",
                          "memory and takes at most %d"), refused$rows, .limits()$MAX_PERMUTATION_ROWS),
         .fault(refused$fault, measure, test))
}

# Why a side's variance fell below the threshold, as the tool notes it; the
# remedies name this package's arguments. {s} is the side's scale argument,
# {scale} its scale.
.standardize <- "divide each coordinate by its standard deviation first (scale())"
.causes <- c(
  "one length per observation" = paste("its distances are nearly sums of one length per observation (as when all",
                                       "its observations but one are equal), which the U-centring removes whatever",
                                       "the units"),
  "units apart" = paste0("its coordinates' units lie so far apart that the largest hide the rest; ", .standardize),
  "nearly all equal" = "nearly all of its observations are equal",
  "small units" = paste0("its units are probably too small; ", .standardize),
  "few rows" = "the similarity measure's centring leaves nothing to compare with fewer than 4 observations",
  "alpha 0" = "with alpha = 0 every pair of observations is nearly equally similar",
  "far below the fitted scale" = paste("its distances are far below the fitted scale {s} = {scale}, so every",
                                       "similarity is nearly 1; the fit found no scale at which x and y depend on",
                                       "each other, as for independent samples"),
  "far above the fitted scale" = paste("its distances are far above the fitted scale {s} = {scale}, so nearly every",
                                       "similarity is 0; the fit found no scale at which x and y depend on each",
                                       "other, as for independent samples"),
  "far below the scale" = paste0("its distances are far below the scale, so every similarity is nearly 1; its ",
                                 "units are probably too small; ", .standardize, ", or a smaller {s} or ",
                                 "fit_scales finds a scale that tells its observations apart"),
  "far above the scale" = paste("its distances are far above the scale, so nearly every similarity is 0; a larger",
                                "{s}, dividing each coordinate by its standard deviation first (scale()), or",
                                "fit_scales finds a scale that tells its observations apart")
)

# The warning of a measure's 0, with the facts of the tool's note.
.note <- function(note) {
  side <- c("x", "y")[note$variable + 1]
  if (note$kind == "explained") {
    return(sprintf(paste0("%s is 0 by its definition: given explains %s entirely (R*%sz = %s), so the ",
                          "denominator (1 - R*xz^2)(1 - R*yz^2) vanishes"), note$measure, side, side, note$value))
  }
  bound <- paste("threshold", note$threshold)
  if (note$relative) {
    bound <- sprintf("%s (%s times the square of its mean distance)", bound, .limits()$VARIANCE_THRESHOLD)
  }
  sprintf("%s is 0 because the %s variance of %s, %s, is below the %s, although %s is not constant: %s",
          note$measure, note$variance, side, note$value, bound, side,
          .fill(.causes[[note$cause]], s = paste0("s", side), scale = note$scale))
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
