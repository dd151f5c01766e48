# The dependence matrix of a table's columns, as parvelin-cli matrix
# computes it, and its heatmap.

dependence_matrix <- function(x, measure = "distance", test = NULL, adjust = "bh", against = NULL,
                              permutations = 0, seed = NULL, ..., threads = NULL) {
  options <- .matrix_options(...)
  known <- .dependence_names()
  if (!is.character(measure) || length(measure) == 0L || anyNA(measure)) {
    .refuse("measure: one or more of ", .listed(known$measures), " is needed")
  }
  unknown <- setdiff(measure, known$measures)
  if (length(unknown) > 0L) .refuse(sprintf("measure: \"%s\" is none of %s", unknown[1], .listed(known$measures)))
  if (anyDuplicated(measure)) .refuse(sprintf("measure: \"%s\" is listed twice", measure[anyDuplicated(measure)]))
  if (!is.character(adjust) || length(adjust) != 1L || !adjust %in% known$adjustments) {
    .refuse(sprintf("adjust: one of %s is needed", .listed(known$adjustments)))
  }
  tests <- c("permutation", "t", "chi-square")
  if (!is.null(test) && (!is.character(test) || length(test) != 1L || !test %in% tests)) {
    .refuse(sprintf("test: NULL or one of %s is needed", .listed(tests)))
  }
  permutations <- .whole("permutations", permutations, 0, .limits()$MAX_PERMUTATIONS)
  from_statistic <- !is.null(test) && test != "permutation"
  if (from_statistic && !"bias-corrected" %in% measure) {
    .refuse(sprintf("test \"%s\" tests the bias-corrected measure; add \"bias-corrected\" to measure", test))
  }
  if (from_statistic && permutations > 0) {
    .refuse(sprintf("test \"%s\" draws no permutations; drop permutations, or use test = \"permutation\"", test))
  }
  if (identical(test, "permutation") && permutations == 0) .refuse("test \"permutation\" needs permutations")
  if (permutations > 0 && !any(c("distance", "bias-corrected", "similarity") %in% measure)) {
    .refuse("permutations test the distance, bias-corrected and similarity measures; add one to measure")
  }
  if (!is.null(seed)) {
    if (permutations == 0) .refuse("seed seeds the permutation test; it needs permutations")
    seed <- .whole("seed", seed, 0, 2^32 - 1)
  }
  columns <- .matrix_columns(x, "x")
  group <- NULL
  if (!is.null(against)) {
    group <- .matrix_columns(against, "against", "y")
    if (nrow(group$values) != nrow(columns$values)) {
      .refuse(sprintf("x has %d rows, but against has %d; rows are observations, paired by their index",
                      nrow(columns$values), nrow(group$values)))
    }
  } else if (ncol(columns$values) < 2L) {
    .refuse("x: at least 2 columns are needed to pair")
  }
  record <- .Call(C_parvelin_dependence, columns$values, group$values, columns$names, measure,
                  list(options$alpha, options$sx, options$sy), options$standardize,
                  if (from_statistic) test else "permutation", permutations, seed, adjust, .threads(threads),
                  options$exact)
  .dependence_result(record, columns$names, group$names, measure, adjust)
}

# The arguments of ... : the similarity measure's alpha, sx and sy (numbers,
# or decimal texts read to 80 bits), standardize and exact.
.matrix_options <- function(...) {
  given <- list(...)
  options <- list(alpha = 2, sx = 1, sy = 1, standardize = FALSE, exact = FALSE)
  unknown <- setdiff(names(given) %||% rep("", length(given)), names(options))
  if (length(unknown) > 0L) {
    .refuse(sprintf("...: \"%s\" is none of %s", unknown[1], .listed(names(options))))
  }
  options[names(given)] <- given
  for (name in c("alpha", "sx", "sy")) options[[name]] <- .parameter(name, options[[name]])
  for (name in c("standardize", "exact")) {
    value <- options[[name]]
    if (!is.logical(value) || length(value) != 1L || is.na(value)) .refuse(name, ": TRUE or FALSE is needed")
  }
  options
}

# A numeric vector, matrix or data frame as a double matrix (NA a missing
# value, which each pair leaves out with its row) and its columns' names
# (without any, the prefix and their numbers).
.matrix_columns <- function(value, name, prefix = "") {
  values <- .side_matrix(value, name)
  if (is.complex(values)) .refuse(sprintf("%s is complex: the dependence matrix takes real columns", name))
  values <- as.matrix(values)
  storage.mode(values) <- "double"
  infinite <- is.infinite(values)
  if (any(infinite)) {
    at <- .first(infinite)
    .refuse(sprintf("%s[%d, %d]: %s is not a finite number", name, at[1], at[2], format(values[at[1], at[2]])))
  }
  names <- colnames(values) %||% paste0(prefix, seq_len(ncol(values)))
  list(values = values, names = names)
}

.dependence_names <- local({
  kept <- NULL
  function() {
    if (is.null(kept)) kept <<- .Call(C_parvelin_dependence_names)
    kept
  }
})

.listed <- function(names) paste(paste(names[-length(names)], collapse = ", "), "and", names[length(names)])

# The first measure's matrix, the p- and q-values' matrices of the first
# measure tested, the pairs (best first) and the clustering's order.
.dependence_result <- function(record, names, group_names, measure, adjust) {
  pairs <- record$pairs
  against <- !is.null(group_names)
  group <- paste(group_names, collapse = ",")
  shape <- if (against) list(names, group) else list(names, names)
  tested <- which(record$tested)[1]
  .table <- function(values) {
    table <- matrix(NA_real_, length(shape[[1]]), length(shape[[2]]), dimnames = shape)
    if (against) {
      table[pairs$x, 1] <- values
    } else {
      table[cbind(pairs$x, pairs$y)] <- values
      table[cbind(pairs$y, pairs$x)] <- values
    }
    table
  }
  frame <- data.frame(x = names[pairs$x], y = if (against) rep(group, length(pairs$x)) else names[pairs$y],
                      n = pairs$n, stringsAsFactors = FALSE)
  for (m in seq_along(measure)) {
    frame[[measure[m]]] <- pairs$values[, m]
    if (record$tested[m]) {
      frame[[paste0(measure[m], ".p.value")]] <- pairs$p.values[, m]
      frame[[paste0(measure[m], ".q.value")]] <- pairs$q.values[, m]
    }
    if (!is.null(pairs$exact)) frame[[paste0(measure[m], ".hex")]] <- pairs$exact[, m]
  }
  frame <- frame[record$ranked, , drop = FALSE]
  rownames(frame) <- NULL
  structure(.table(pairs$values[, 1]),
            p.value = if (!is.na(tested)) .table(pairs$p.values[, tested]),
            q.value = if (!is.na(tested)) .table(pairs$q.values[, tested]),
            pairs = frame,
            order = names[record$order],
            measure = measure,
            tested = if (!is.na(tested)) measure[tested],
            adjust = if (!is.na(tested)) adjust,
            seed = record$seed,
            against = against,
            class = c("parvelin_dependence", "matrix", "array"))
}

.plain_matrix <- function(x) matrix(as.vector(unclass(x)), nrow(x), ncol(x), dimnames = dimnames(x))

print.parvelin_dependence <- function(x, digits = getOption("digits"), ...) {
  cat(sprintf("Dependence matrix by the %s measure (Parvelin, 80-bit)%s\n", attr(x, "measure")[1],
              if (is.null(attr(x, "q.value"))) ""
              else sprintf("; q-values of the %s measure by %s", attr(x, "tested"), attr(x, "adjust"))))
  print(.plain_matrix(x), digits = digits, ...)
  invisible(x)
}

# The heatmap: the first measure in the clustering's order (against a group:
# the columns ranked), a colour key beside it, and each pair whose q-value
# (of the first measure tested) is below mark marked with a star.
plot.parvelin_dependence <- function(x, main = NULL, col = hcl.colors(64, "YlOrRd", rev = TRUE),
                                     mark = 0.05, ...) {
  order <- attr(x, "order")
  values <- .plain_matrix(x)[order, , drop = FALSE]
  q <- attr(x, "q.value")
  if (!is.null(q)) q <- q[order, , drop = FALSE]
  if (!attr(x, "against")) {
    values <- values[, order, drop = FALSE]
    if (!is.null(q)) q <- q[, order, drop = FALSE]
  }
  limits <- range(c(0, 1, values), finite = TRUE)
  rows <- nrow(values)
  columns <- ncol(values)
  old <- graphics::par(no.readonly = TRUE)
  on.exit(graphics::par(old))
  graphics::layout(matrix(1:2, 1), widths = c(5, 1))
  labels <- max(nchar(c(rownames(values), colnames(values))))
  graphics::par(mar = c(min(2 + labels * 0.6, 12), min(2 + labels * 0.6, 12), 4, 1))
  graphics::image(seq_len(columns), seq_len(rows), t(values)[, rows:1, drop = FALSE], zlim = limits, col = col,
                  axes = FALSE, xlab = "", ylab = "",
                  main = main %||% sprintf("Dependence by the %s measure", attr(x, "measure")[1]), ...)
  graphics::axis(1, at = seq_len(columns), labels = colnames(values), las = 2, tick = FALSE)
  graphics::axis(2, at = seq_len(rows), labels = rev(rownames(values)), las = 1, tick = FALSE)
  graphics::box()
  if (!is.null(q)) {
    marked <- which(!is.na(q) & q < mark, arr.ind = TRUE)
    if (nrow(marked) > 0L) graphics::text(marked[, 2], rows + 1 - marked[, 1], "*", cex = 1.5)
    graphics::mtext(sprintf("* q < %s (%s measure, %s)", format(mark), attr(x, "tested"), attr(x, "adjust")),
                    side = 3, line = 0.3, cex = 0.8)
  }
  key <- seq(limits[1], limits[2], length.out = length(col) + 1)
  graphics::par(mar = c(min(2 + labels * 0.6, 12), 1, 4, 4))
  graphics::image(1, (key[-1] + key[-length(key)]) / 2, matrix(key[-1], 1), col = col, axes = FALSE, xlab = "",
                  ylab = "")
  graphics::axis(4, las = 1)
  graphics::box()
  invisible(x)
}
