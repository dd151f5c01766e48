\name{independence_test}
\alias{independence_test}
\title{Test of Independence by Distance or Similarity Correlation}
\description{
Tests the independence of x and y by a measure and its p-value: of a
permutation test (the tool's \code{--permutations}, the same p-value for the
same seed), or for R* of Szekely and Rizzo's t-test or Shen, Panda and
Vogelstein's chi-square test.
}
\usage{
independence_test(x, y, measure = c("distance", "bias-corrected", "partial", "similarity"),
                  permutations = NULL, seed = NULL,
                  test = c("permutation", "t", "chi-square"), fit = FALSE,
                  alpha = NULL, sx = NULL, sy = NULL, given = NULL, exact = FALSE,
                  na.action = na.fail, threads = NULL)
}
\arguments{
  \item{x, y}{the sample's sides, as for \code{\link{distance_correlation_sqr}};
    complex sides test the coherence.}
  \item{measure}{\code{"distance"}, \code{"bias-corrected"} (R*, real
    samples of at least 4 rows), \code{"partial"} (R* of x and y given
    \code{given}) or \code{"similarity"}.}
  \item{permutations}{of the permutation test, 1 to 1000000 (default 999).
    A permutation test on more than 4000 rows is refused, but for the sorted
    tests of \code{"distance"} and \code{"bias-corrected"} with one real
    coordinate a side, which keep no N x N matrices.}
  \item{seed}{of the permutation test, 0 to 4294967295; without one R's
    random number generator draws it, so \code{set.seed()} repeats the test.}
  \item{test}{\code{"permutation"} permutes y's rows; \code{"t"} and
    \code{"chi-square"} test R* without permutations.}
  \item{fit}{\code{TRUE} fits the similarity measure's scales anew on every
    permuted sample, so that the p-value stays valid.}
  \item{alpha, sx, sy}{of the similarity measure (default 2, 1 and 1).}
  \item{given}{z of the partial measure.}
  \item{exact, na.action, threads}{as for \code{\link{distance_correlation_sqr}}.}
}
\value{
A list of class \code{"htest"}: \code{statistic} and \code{estimate} (the
measure, named as the tool names it; for complex samples the estimate is the
coherence's total, real and imaginary share), \code{parameter}
(\code{permutations} and \code{seed}), \code{p.value}, \code{null.value},
\code{alternative}, \code{method}, \code{data.name}, and \code{permutations},
\code{seed}, \code{measure}, \code{test}; for complex samples
\code{p.values} of the three parts, with \code{fit = TRUE} \code{fit} (see
\code{\link{fit_scales}}), with \code{exact = TRUE} \code{exact}.
}
\examples{
independence_test(iris$Sepal.Length, iris$Petal.Length, permutations = 999, seed = 1)
independence_test(mtcars$qsec, mtcars$drat, measure = "bias-corrected", test = "t")
independence_test(trees$Girth, trees$Volume, measure = "partial", given = trees$Height,
                  permutations = 199, seed = 2)
}
