# Esc or Ctrl-C (SIGINT) stops a long computation at once, through the
# engine's cancel flag, and the next call computes as before; a forked child
# (parallel::mclapply), which has none of the parent's pool threads, computes
# the same values.

test_that("an interrupt stops a permutation test that would take minutes", {
  skip_if_not_installed("processx")
  script <- tempfile(fileext = ".R")
  on.exit(unlink(script))
  writeLines(c(
    "library(parvelin)",
    "x <- sin(1:1500); y <- x + cos(1:1500 * 7)",
    "cat('computing\\n')",
    "started <- Sys.time()",
    "r <- tryCatch(independence_test(x, y, measure = 'similarity', permutations = 1e5, seed = 1),",
    "              interrupt = function(e) 'interrupted')",
    "cat(r[[1]], distance_correlation_sqr(1:3, 1:3), '\\n')"
  ), script)
  child <- processx::process$new(file.path(R.home("bin"), "Rscript"), c("--vanilla", script), stdout = "|",
                                 env = c("current", R_LIBS = paste(.libPaths(), collapse = ":")))
  on.exit(child$kill(), add = TRUE)
  child$poll_io(20000)
  expect_equal(child$read_output_lines(), "computing")
  Sys.sleep(0.5)
  child$interrupt()
  child$wait(20000)
  expect_false(child$is_alive())
  expect_equal(child$read_output_lines(), "interrupted 1 ")
})

test_that("forked children compute on the pools their parent started", {
  skip_on_os("windows")
  x <- sin(1:3000)
  y <- cos(1:3000 * 3)
  parent <- distance_correlation_sqr(x, y, threads = 2)
  children <- parallel::mclapply(1:2, function(i) distance_correlation_sqr(x, y, threads = 2), mc.cores = 2)
  expect_identical(children, list(parent, parent))
})
