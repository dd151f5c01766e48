# dependence_matrix gives the tool's matrix command's values and order,
# q-values as p.adjust adjusts the p-values, and a heatmap.

cars <- mtcars[1:14, c("mpg", "disp", "hp", "wt", "qsec")]

test_that("the values and the order are the tool's to the bit", {
  skip_without_tool()
  m <- dependence_matrix(cars, measure = c("distance", "bias-corrected"), test = "t", exact = TRUE)
  tool <- tool_matrix(cars, "--measure", "distance,bias-corrected", "--test", "t")
  pairs <- attr(m, "pairs")
  ours <- pairs[match(paste(tool$x, tool$y), paste(pairs$x, pairs$y)), ]
  expect_equal(nrow(tool$hex), choose(5, 2))
  expect_equal(ours$distance.hex, tool$hex[, 1])
  expect_equal(ours[["bias-corrected.hex"]], tool$hex[, 2])
  expect_identical(attr(m, "order"), tool$order)
  for (k in seq_len(nrow(pairs))) {
    expect_identical(m[pairs$x[k], pairs$y[k]], pairs$distance[k])
    expect_identical(m[pairs$y[k], pairs$x[k]], pairs$distance[k])
  }
  expect_identical(colnames(m), names(cars))
  expect_true(all(is.na(diag(m))))
})

test_that("q-values are p.adjust's of the pairs' p-values", {
  m <- dependence_matrix(cars, measure = "bias-corrected", test = "t", adjust = "holm")
  pairs <- attr(m, "pairs")
  expect_equal(pairs[["bias-corrected.q.value"]], p.adjust(pairs[["bias-corrected.p.value"]], "holm"),
               tolerance = 1e-15)
  expect_identical(attr(m, "q.value")[pairs$x[1], pairs$y[1]], pairs[["bias-corrected.q.value"]][1])
  tested <- dependence_matrix(cars[, 1:3], permutations = 99, seed = 5)
  expect_identical(attr(tested, "seed"), 5)
  expect_equal(attr(tested, "pairs")$distance.q.value, p.adjust(attr(tested, "pairs")$distance.p.value, "BH"),
               tolerance = 1e-15)
})

test_that("against a group, NA left out pairwise, and the arguments refused in their names", {
  screened <- dependence_matrix(cars[, -1], against = cars$mpg)
  expect_identical(dim(screened), c(4L, 1L))
  expect_identical(screened[["wt", 1]], distance_correlation_sqr(cars$wt, cars$mpg))
  gappy <- cars
  gappy$hp[3] <- NA
  pairwise <- dependence_matrix(gappy)
  expect_identical(pairwise["hp", "wt"], distance_correlation_sqr(cars$hp[-3], cars$wt[-3]))
  refusals <- list(
    list(quote(dependence_matrix(cars, measure = "kendall")), "measure: \"kendall\" is none of distance"),
    list(quote(dependence_matrix(cars, test = "t")), "test \"t\" tests the bias-corrected measure"),
    list(quote(dependence_matrix(cars, test = "permutation")), "needs permutations"),
    list(quote(dependence_matrix(cars, seed = 1)), "seed seeds the permutation test"),
    list(quote(dependence_matrix(cars, adjust = "fdr")), "adjust: one of bh"),
    list(quote(dependence_matrix(cars, sx = 2, scale = 1)), "\"scale\" is none of alpha"),
    list(quote(dependence_matrix(cars$mpg)), "at least 2 columns"),
    list(quote(dependence_matrix(iris)), "x: column Species is not numeric")
  )
  for (refusal in refusals) expect_error(eval(refusal[[1]]), refusal[[2]], info = deparse(refusal[[1]]))
})

test_that("plot draws the heatmap in the clustering's order", {
  m <- dependence_matrix(cars, measure = "bias-corrected", test = "t")
  file <- tempfile(fileext = ".png")
  on.exit(unlink(file))
  grDevices::png(file)
  expect_identical(plot(m), m)
  grDevices::dev.off()
  expect_gt(file.size(file), 1000)
  expect_output(print(m), "Dependence matrix by the bias-corrected measure")
})
