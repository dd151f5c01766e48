# What the functions take: vectors, matrices, data frames and complex
# vectors; NA only as na.action says; refusals naming the argument.

test_that("a data frame, a matrix and its columns give the same value", {
  from_frame <- distance_correlation_sqr(iris[, 1:2], iris[, 3:4])
  expect_identical(distance_correlation_sqr(as.matrix(iris[, 1:2]), as.matrix(iris[, 3:4])), from_frame)
  expect_identical(distance_correlation_sqr(1:10, (1:10)^2), distance_correlation_sqr(as.numeric(1:10), (1:10)^2))
})

test_that("NA is refused unless na.action drops its rows from every side", {
  x <- airquality$Ozone
  y <- airquality$Solar.R
  expect_error(distance_correlation_sqr(x, y), "x\\[5\\] is NA; pass na.action = na.omit")
  keep <- complete.cases(x, y)
  expect_identical(distance_correlation_sqr(x, y, na.action = na.omit), distance_correlation_sqr(x[keep], y[keep]))
  expect_identical(distance_correlation_sqr(x, y, na.action = "na.exclude"),
                   distance_correlation_sqr(x[keep], y[keep]))
})

test_that("refusals name the argument", {
  refusals <- list(
    list(quote(distance_correlation_sqr(1:3, 1:4)), "x has 3 rows, but y has 4"),
    list(quote(distance_correlation_sqr(c(1, Inf, 3), 1:3)), "x\\[2\\]: Inf is not a finite number"),
    list(quote(distance_correlation_sqr(1, 1)), "1 row of numbers; at least 2"),
    list(quote(distance_correlation_sqr(iris, 1:150)), "x: column Species is not numeric"),
    list(quote(distance_correlation_sqr(letters, 1:26)), "x: numbers are needed, not character"),
    list(quote(distance_correlation_sqr(1:3 + 1i, 1:3)), "x is complex: distance_coherence"),
    list(quote(bias_corrected_distance_correlation_sqr(1:3, 1:3)), "3 rows of numbers; .* at least 4"),
    list(quote(similarity_correlation(1:3, 1:3, sx = NA)), "sx: a finite number is needed"),
    list(quote(independence_test(1:5, 1:5, permutations = 0)), "permutations: a whole number from 1 to 1000000"),
    list(quote(independence_test(1:5, 1:5, seed = -1)), "seed: a whole number from 0 to 4294967295"),
    list(quote(independence_test(1:5, 1:5, sx = 2)), "sx is a parameter of the similarity measure"),
    list(quote(independence_test(1:5, 1:5, test = "t")), "test \"t\" tests the bias-corrected measure"),
    list(quote(independence_test(1:5, 1:5, measure = "partial")), "pass given = z"),
    list(quote(independence_test(1:5, 1:5, measure = "bias-corrected", test = "t", seed = 2)),
         "test \"t\" draws no permutations; drop permutations and seed"),
    list(quote(independence_test(1:5, 1:5, fit = TRUE, sx = 2)), "fit fits the similarity measure; measure distance"),
    list(quote(independence_test(matrix(1:8002, 4001), 1:4001, permutations = 1)),
         "the sample has 4001 rows; a permutation test keeps N x N matrices"),
    list(quote(distance_correlation_sqr(1:3, 1:3, threads = 0)), "threads: a whole number from 1 to 256")
  )
  for (refusal in refusals) expect_error(eval(refusal[[1]]), refusal[[2]], info = deparse(refusal[[1]]))
})

test_that("a measure's 0 comes with a warning carrying the facts of the tool's note", {
  warnings <- list(
    list(quote(distance_correlation_sqr(1:10 * 1e-4, 1:10)),
         paste("distCorr is 0 because the distance variance of x, 4\\.554[0-9]*e-08, is below the threshold",
               "1e-05, .*divide each")),
    list(quote(bias_corrected_distance_correlation_sqr(1:6, c(1, 1, 1, 1, 1, 2))),
         "variance of y, 0, is below the threshold .* \\(1e-05 times the square of its mean distance\\).*U-centring"),
    list(quote(similarity_correlation(1:10, 1:10 * 1e4)), "far above the scale, .*a larger sy"),
    list(quote(partial_distance_correlation(1:10, (1:10)^2, 1:10)),
         "partialDistCorr is 0 by its definition: given explains x entirely \\(R\\*xz = 1\\)")
  )
  for (case in warnings) {
    expect_warning(value <- eval(case[[1]]), case[[2]], info = deparse(case[[1]]))
    expect_identical(value, 0)
  }
})

test_that("the coherences take complex vectors; results are named by part", {
  z <- complex(real = cos(1:20), imaginary = sin(1:20 / 3))
  coherence <- distance_coherence(z, z^2, exact = TRUE)
  expect_named(coherence, c("total", "real", "imaginary"))
  expect_equal(rownames(attr(coherence, "exact")), c("total", "real", "imaginary"))
  expect_identical(similarity_coherence(z, z^2)[["total"]] > 0, TRUE)
})
