# The package gives the tool's values, the 80-bit value rounded once, and
# with exact = TRUE its very texts; the same seed gives the same p-value.

test_that("every measure is the tool's to the bit", {
  skip_without_tool()
  x <- iris$Sepal.Length
  y <- iris$Petal.Width
  xy <- as.matrix(iris[, 1:2])
  cases <- list(
    list(value = distance_correlation_sqr(x, y, exact = TRUE), name = "distCorr", options = c("--measure", "distance")),
    list(value = distance_correlation_sqr(xy, y, exact = TRUE), name = "distCorr", options = c("--measure", "distance"),
         x = xy),
    list(value = bias_corrected_distance_correlation_sqr(x, y, exact = TRUE), name = "bcDistCorr",
         options = c("--measure", "bias-corrected")),
    list(value = similarity_correlation(x, y, alpha = 1.5, sx = "0.1", sy = 3, exact = TRUE), name = "simCorr",
         options = c("--measure", "similarity", "--alpha", "1.5", "--sx", "0.1", "--sy", "3"))
  )
  for (case in cases) {
    hex <- do.call(tool_exact, c(list(case$x %||% x, y), as.list(case$options)))[[case$name]]
    expect_equal(attr(case$value, "exact")[["hex"]], hex, info = case$name)
    expect_identical(as.numeric(case$value), as.numeric(sprintf("%.17g", as.numeric(case$value))))
  }
})

test_that("a permutation test with a seed gives the tool's p-value", {
  skip_without_tool()
  x <- mtcars$mpg
  y <- mtcars$hp
  for (measure in c("distance", "bias-corrected", "similarity")) {
    test <- independence_test(x, y, measure = measure, permutations = 199, seed = 7, exact = TRUE)
    hex <- tool_exact(x, y, "--measure", measure, "--permutations", 199, "--seed", 7, section = "pValues")
    expect_equal(test$exact$p.values[1, "hex"], hex[[1]], info = measure)
    expect_equal(test$exact$values[1, "hex"], tool_exact(x, y, "--measure", measure)[[1]], info = measure)
  }
})

test_that("the scale fit is the tool's", {
  skip_without_tool()
  fit <- fit_scales(trees$Girth, trees$Volume, exact = TRUE)
  hex <- tool_exact(trees$Girth, trees$Volume, "--measure", "similarity", "--fit", section = "fit")
  expect_equal(fit$exact[c("sx", "sy"), "hex"], hex[c("sx", "sy")], ignore_attr = TRUE)
  expect_equal(fit$value, similarity_correlation(trees$Girth, trees$Volume, sx = fit$sx, sy = fit$sy))
})

test_that("the coherences of complex samples are the tool's", {
  skip_without_tool()
  x <- complex(real = precip[1:40], imaginary = rivers[1:40])
  y <- x^2 / 1000
  hex <- tool_exact(x, y, "--complex", "--measure", "distance")
  coherence <- distance_coherence(x, y, exact = TRUE)
  expect_equal(attr(coherence, "exact")[, "hex"], hex[c("distCohTot", "distCohRe", "distCohIm")], ignore_attr = TRUE)
})
