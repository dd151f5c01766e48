# independence_test returns an htest that print() shows as R users know it.

test_that("a permutation test is an htest that repeats with its seed", {
  test <- independence_test(iris$Sepal.Length, iris$Petal.Length, permutations = 999, seed = 1)
  expect_s3_class(test, "htest")
  expect_identical(test$statistic[["distCorr"]], distance_correlation_sqr(iris$Sepal.Length, iris$Petal.Length))
  expect_equal(test$p.value, 1 / 1000)
  expect_identical(test$parameter, c(permutations = 999, seed = 1))
  expect_identical(test$data.name, "iris$Sepal.Length and iris$Petal.Length")
  printed <- capture.output(print(test))
  expect_true(any(grepl("distCorr = 0.73706, permutations = 999, seed = 1, p-value = 0.001", printed)))
})

test_that("without a seed R's generator draws it, so set.seed repeats the test", {
  set.seed(3)
  first <- independence_test(trees$Girth, trees$Height, permutations = 99)
  set.seed(3)
  second <- independence_test(trees$Girth, trees$Height, permutations = 99)
  expect_identical(first$seed, second$seed)
  expect_identical(first$p.value, second$p.value)
})

test_that("complex samples test the coherence and report its parts' p-values", {
  z <- complex(real = 1:30, imaginary = sin(1:30))
  test <- independence_test(z, z^2, permutations = 99, seed = 2)
  expect_named(test$estimate, c("total", "real", "imaginary"))
  expect_named(test$p.values, c("total", "real", "imaginary"))
  expect_identical(test$p.value, test$p.values[["total"]])
})

test_that("the t and chi-square tests draw no permutations; the fit refits each", {
  for (kind in c("t", "chi-square")) {
    test <- independence_test(mtcars$mpg, mtcars$wt, measure = "bias-corrected", test = kind)
    expect_null(test$parameter)
    expect_lt(test$p.value, 1e-6)
  }
  fitted <- independence_test(trees$Girth, trees$Volume, measure = "similarity", fit = TRUE, permutations = 19,
                              seed = 4)
  expect_s3_class(fitted$fit, "parvelin_scale_fit")
  expect_identical(fitted$statistic[["simCorr"]], fitted$fit$value)
})
