# R*, the partial distance correlation and the t-test's p-value agree with
# energy's bcdcor, pdcor and dcorT.test on R's data sets.

# energy's t-test p-value is 1 - pt(), which keeps about 1e-16 / p of
# relative precision and underflows to 0 for strong dependence: the t-test
# is compared where p is not tiny.
airquality_complete <- airquality[complete.cases(airquality), ]
cases <- list(
  list(name = "iris", x = iris$Sepal.Length, y = iris$Petal.Length, z = iris$Sepal.Width, t = FALSE),
  list(name = "iris setosa, two coordinates a side", x = iris[1:50, 1:2], y = iris[1:50, 3:4],
       z = iris$Petal.Width[1:50], t = TRUE),
  list(name = "mtcars", x = mtcars$qsec, y = mtcars[, c("drat", "gear")], z = mtcars$mpg, t = TRUE),
  list(name = "airquality", x = airquality_complete$Solar.R, y = airquality_complete$Wind,
       z = airquality_complete$Temp, t = TRUE),
  list(name = "trees", x = trees$Girth, y = trees$Height, z = trees$Volume, t = TRUE)
)

test_that("R*, the partial measure and the t-test agree with energy", {
  skip_if_not_installed("energy")
  relative <- function(a, b) abs(a - b) / abs(b)
  for (case in cases) {
    x <- as.matrix(case$x)
    y <- as.matrix(case$y)
    z <- as.matrix(case$z)
    expect_lt(relative(bias_corrected_distance_correlation_sqr(case$x, case$y), energy::bcdcor(x, y)), 1e-11,
              label = case$name)
    expect_lt(relative(partial_distance_correlation(case$x, case$y, case$z), energy::pdcor(x, y, z)), 1e-10,
              label = case$name)
    if (!case$t) next
    t_test <- independence_test(case$x, case$y, measure = "bias-corrected", test = "t")
    expect_lt(relative(t_test$p.value, energy::dcorT.test(x, y)$p.value), 1e-8, label = case$name)
  }
})
