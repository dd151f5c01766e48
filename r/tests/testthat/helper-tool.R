# parvelin-cli stats on a table of the same doubles (written exactly, in
# hexadecimal), and the exact texts of its JSON output.

tool_path <- function() Sys.getenv("PARVELIN_CLI")

skip_without_tool <- function() {
  if (!nzchar(tool_path()) || !file.exists(tool_path())) skip("parvelin-cli is not named in PARVELIN_CLI")
}

# The section's hexadecimal texts by name: "results", "pValues" or "fit".
tool_exact <- function(x, y, ..., section = "results") {
  table <- tempfile(fileext = ".txt")
  on.exit(unlink(table))
  # A complex coordinate takes two columns, its real and imaginary part.
  parts <- function(side) if (is.complex(side)) cbind(Re(side), Im(side)) else as.matrix(side)
  columns <- cbind(parts(x), parts(y))
  writeLines(apply(columns, 1, function(row) paste(sprintf("%a", row), collapse = " ")), table)
  output <- system2(tool_path(), c("stats", table, "--p", ncol(as.matrix(x)), "--q", ncol(as.matrix(y)), ...,
                                   "--quiet", "--format", "json", "--exact"), stdout = TRUE)
  json <- paste(output, collapse = "\n")
  exact <- sub('.*"exact": \\{', "", json)
  block <- regmatches(exact, regexpr(sprintf('"%s": \\{[^}]*\\}', section), exact))
  pairs <- regmatches(block, gregexpr('"[A-Za-z]+": "[^"]+"', block))[[1]]
  stats::setNames(sub('.*: "(.*)"', "\\1", pairs), sub('"([A-Za-z]+)".*', "\\1", pairs))
}

# parvelin-cli matrix on a table of the same doubles, with a header of the
# columns' names: the exact (hexadecimal) texts of its pairs' values, a row a
# pair in the tool's order (x, y, then a column per measure), and its order.
tool_matrix <- function(x, ...) {
  table <- tempfile(fileext = ".txt")
  on.exit(unlink(table))
  values <- as.matrix(x)
  cells <- apply(values, 1, function(row) paste(ifelse(is.na(row), "NA", sprintf("%a", row)), collapse = " "))
  writeLines(c(paste(colnames(values), collapse = " "), cells), table)
  output <- system2(tool_path(), c("matrix", table, "--header", "yes", ..., "--quiet", "--format", "json", "--exact"),
                    stdout = TRUE)
  lines <- grep('^ *\\{"x": ', output, value = TRUE)
  field <- function(line, pattern) regmatches(line, regexec(pattern, line))[[1]][2]
  exact <- lapply(lines, function(line) {
    block <- field(line, '"exact": \\{"results": \\{([^}]*)\\}')
    pairs <- regmatches(block, gregexpr('"[A-Za-z]+": "[^"]+"', block))[[1]]
    sub('.*: "(.*)"', "\\1", pairs)
  })
  order_line <- grep('^  "order": ', output, value = TRUE)
  list(x = vapply(lines, field, "", '"x": "([^"]*)"', USE.NAMES = FALSE),
       y = vapply(lines, field, "", '"y": "([^"]*)"', USE.NAMES = FALSE),
       hex = do.call(rbind, exact),
       order = gsub('"', "", regmatches(order_line, gregexpr('"[^"]+"', order_line))[[1]][-1]))
}
