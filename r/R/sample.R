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
  # A vector stays one: the compiled code reads it as one column, and R
  # would copy it to make it a matrix.
  dims <- dim(value)
  if (!is.null(dims) && length(dims) != 2L) {
    .refuse(sprintf("%s: an array of %d dimensions is no sample; a vector is one coordinate, a matrix has an ",
                    name, length(dims)), "observation a row and a coordinate a column")
  }
  if (NCOL(value) == 0L) .refuse(sprintf("%s: %d rows but no coordinates", name, NROW(value)))
  value
}

# Where value[row, column] is, in the words of the side as given.
.element <- function(name, side, row, column) {
  if (is.null(dim(side))) sprintf("%s[%d]", name, row) else sprintf("%s[%d, %d]", name, row, column)
}

# (row, column) of the first of the side's values (in row order) that is
# TRUE in `where`, a logical vector or matrix of the side's shape.
.first <- function(where) {
  if (is.null(dim(where))) return(c(which(where)[1], 1L))
  at <- which(where, arr.ind = TRUE)
  at[order(at[, 1], at[, 2]), , drop = FALSE][1, ]
}

.rows <- function(side, keep) if (is.null(dim(side))) side[keep] else side[keep, , drop = FALSE]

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
  rows <- vapply(sides, NROW, integer(1))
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
  if (any(vapply(sides, anyNA, logical(1)))) {
    if (.na_action(na.action) == "fail") {
      for (k in seq_along(sides)) {
        if (anyNA(sides[[k]])) {
          at <- .first(is.na(sides[[k]]))
          .refuse(sprintf("%s is NA; pass na.action = na.omit to drop the rows with NA from every side",
                          .element(names[k], sides[[k]], at[1], at[2])))
        }
      }
    }
    missing_rows <- Reduce(`|`, lapply(sides, function(side) if (is.null(dim(side))) is.na(side)
                                                              else rowSums(is.na(side)) > 0))
    sides <- lapply(sides, .rows, keep = !missing_rows)
  }
  for (k in seq_along(sides)) {
    side <- sides[[k]]
    if (complex && !is.complex(side)) storage.mode(side) <- "complex"
    if (!complex && !is.double(side)) storage.mode(side) <- "double"
    # One pass in the compiled code, without a logical copy of the side.
    at <- .Call(C_parvelin_first_non_finite, side)
    if (!is.null(at)) {
      .refuse(sprintf("%s: %s is not a finite number", .element(names[k], side, at[1], at[2]),
                      format(if (is.null(dim(side))) side[at[1]] else side[at[1], at[2]])))
    }
    sides[[k]] <- side
  }
  rows <- NROW(sides[[1]])
  if (rows < 2L) {
    .refuse(sprintf("%s of numbers; at least 2 observations are needed",
                    if (rows == 1L) "1 row" else paste(rows, "rows")))
  }
  list(x = sides[[1]], y = sides[[2]], z = if (length(sides) == 3L) sides[[3]] else NULL, rows = rows,
       p = NCOL(sides[[1]]), q = NCOL(sides[[2]]), complex = complex)
}

.coherences_take_complex <- "distance_coherence and similarity_coherence take complex samples"
.u_centred_take_real <- "the bias-corrected and the partial measure take real samples"

# A real sample of the bias-corrected or partial measure.
.u_sample <- function(x, y, z = NULL, na.action = na.fail) {
  .sample(x, y, z, na.action, complex = FALSE, complex_note = .u_centred_take_real)
}
