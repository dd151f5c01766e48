# The sides of a sample as the compiled code takes them: a double matrix (a
# complex one for the coherences) with an observation a row, rows paired by
# their index, the rows with NA dropped from every side where na.action says
# so. The words of every refusal name the argument.

.refuse <- function(...) stop(..., call. = FALSE)

# One side: a numeric or complex vector (one coordinate), matrix (a column a
# coordinate) or data frame of such columns.
.side_matrix <- function(value, name) {
  if (is.data.frame(value)) {
    numbers <- vapply(value, function(column) (is.numeric(column) || is.complex(column) || is.logical(column)) &&
                        !is.factor(column),
                      logical(1))
    if (!all(numbers)) {
      column <- names(value)[!numbers][1]
      .refuse(sprintf("%s: column %s is not numeric; select the numeric columns", name, column))
    }
    value <- as.matrix(value)
  }
  if (is.factor(value)) .refuse(sprintf("%s: numbers are needed, not a factor", name))
  if (!(is.numeric(value) || is.complex(value) || is.logical(value))) {
    .refuse(sprintf("%s: numbers are needed, not %s", name, typeof(value)))
  }
  dims <- dim(value)
  if (is.null(dims)) {
    value <- matrix(value, ncol = 1L)
  } else if (length(dims) != 2L) {
    .refuse(sprintf("%s: an array of %d dimensions is no sample; a vector is one coordinate, a matrix has an ",
                    name, length(dims)), "observation a row and a coordinate a column")
  }
  if (ncol(value) == 0L) .refuse(sprintf("%s: %d rows but no coordinates", name, nrow(value)))
  value
}

# Where value[row, column] is, in the words of the side as given.
.element <- function(name, side, row, column) {
  if (ncol(side) == 1L) sprintf("%s[%d]", name, row) else sprintf("%s[%d, %d]", name, row, column)
}

.na_action <- function(na.action) {
  if (is.character(na.action)) na.action <- get(na.action, mode = "function")
  if (identical(na.action, na.fail)) return("fail")
  if (identical(na.action, na.omit) || identical(na.action, na.exclude)) return("omit")
  .refuse("na.action: na.fail refuses NA, na.omit and na.exclude drop the rows with NA; no other is known")
}

# The sample: list(x, y, z, rows, p, q, complex). complex: NA takes complex
# sides if either is complex, TRUE turns both complex, FALSE refuses complex
# ones with the note given.
.sample <- function(x, y, z = NULL, na.action = na.fail, complex = NA, complex_note = "",
                    names = c("x", "y", "given")) {
  sides <- list(.side_matrix(x, names[1]), .side_matrix(y, names[2]))
  if (!is.null(z)) sides[[3]] <- .side_matrix(z, names[3])
  rows <- vapply(sides, nrow, integer(1))
  if (any(rows != rows[1])) {
    other <- which(rows != rows[1])[1]
    .refuse(sprintf("%s has %d rows, but %s has %d; rows are observations, paired by their index",
                    names[1], rows[1], names[other], rows[other]))
  }
  is_complex <- vapply(sides, is.complex, logical(1))
  if (isFALSE(complex) && any(is_complex)) {
    .refuse(sprintf("%s is complex: %s", names[which(is_complex)[1]], complex_note))
  }
  complex <- isTRUE(complex) || any(is_complex)
  missing_rows <- Reduce(`|`, lapply(sides, function(side) rowSums(is.na(side)) > 0))
  if (any(missing_rows)) {
    if (.na_action(na.action) == "fail") {
      for (k in seq_along(sides)) {
        at <- which(is.na(sides[[k]]), arr.ind = TRUE)
        if (nrow(at) > 0L) {
          at <- at[order(at[, 1], at[, 2]), , drop = FALSE][1, ]
          .refuse(sprintf("%s is NA; pass na.action = na.omit to drop the rows with NA from every side",
                          .element(names[k], sides[[k]], at[1], at[2])))
        }
      }
    }
    sides <- lapply(sides, function(side) side[!missing_rows, , drop = FALSE])
  }
  for (k in seq_along(sides)) {
    side <- sides[[k]]
    finite <- if (is.complex(side)) is.finite(Re(side)) & is.finite(Im(side)) else is.finite(side)
    if (!all(finite)) {
      at <- which(!finite, arr.ind = TRUE)
      at <- at[order(at[, 1], at[, 2]), , drop = FALSE][1, ]
      .refuse(sprintf("%s: %s is not a finite number", .element(names[k], side, at[1], at[2]),
                      format(side[at[1], at[2]])))
    }
    if (complex) storage.mode(side) <- "complex" else storage.mode(side) <- "double"
    sides[[k]] <- side
  }
  rows <- nrow(sides[[1]])
  if (rows < 2L) {
    .refuse(sprintf("%s of numbers; at least 2 observations are needed",
                    if (rows == 1L) "1 row" else paste(rows, "rows")))
  }
  list(x = sides[[1]], y = sides[[2]], z = if (length(sides) == 3L) sides[[3]] else NULL, rows = rows,
       p = ncol(sides[[1]]), q = ncol(sides[[2]]), complex = complex)
}

.coherences_take_complex <- "distance_coherence and similarity_coherence take complex samples"
.u_centred_take_real <- "the bias-corrected and the partial measure take real samples"

# A real sample of the bias-corrected or partial measure: at least 4 rows.
.u_sample <- function(x, y, z = NULL, na.action = na.fail) {
  sample <- .sample(x, y, z, na.action, complex = FALSE, complex_note = .u_centred_take_real)
  if (sample$rows < 4L) {
    .refuse(sprintf("%d rows of numbers; the bias-corrected and the partial measure need at least 4",
                    sample$rows))
  }
  sample
}
