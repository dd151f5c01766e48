\name{distance_correlation_sqr}
\alias{distance_correlation_sqr}
\alias{bias_corrected_distance_correlation_sqr}
\alias{partial_distance_correlation}
\title{Squared, Bias-Corrected and Partial Distance Correlation}
\description{
The squared distance correlation of Szekely, Rizzo and Bakirov (the tool's
\code{distCorr}), its bias-corrected version R* (\code{bcDistCorr}, energy's
\code{bcdcor}) and the partial distance correlation of x and y given z
(\code{partialDistCorr}, energy's \code{pdcor}), computed in 80-bit precision.
}
\usage{
distance_correlation_sqr(x, y, exact = FALSE, na.action = na.fail, threads = NULL)
bias_corrected_distance_correlation_sqr(x, y, exact = FALSE, na.action = na.fail,
                                        threads = NULL)
partial_distance_correlation(x, y, z, exact = FALSE, na.action = na.fail,
                             threads = NULL)
}
\arguments{
  \item{x, y, z}{the sample's sides: numeric vectors (one coordinate),
    matrices (an observation a row) or data frames of numeric columns, of
    equal rows.}
  \item{exact}{\code{TRUE} attaches the attribute \code{"exact"}: the
    80-bit value's 21-digit decimal and hexadecimal texts, as
    \code{parvelin-cli --exact} prints them.}
  \item{na.action}{\code{na.fail} refuses \code{NA}; \code{na.omit} and
    \code{na.exclude} drop the rows with one from every side.}
  \item{threads}{how many threads share the work, 1 to 256; default all
    that the hardware runs at once.}
}
\details{
The squared distance correlation lies between 0 and 1; it is 0 where a side's
distance variance falls below 1e-5 (a warning says so when the side is not
constant). R* and the partial measure may be negative and take real samples of
at least 4 rows. Beyond 2000 rows the large-sample paths compute the same
measures in O(n log n) (one coordinate a side) or streamed.
}
\value{
A number, the 80-bit result rounded once to a double.
}
\seealso{\code{\link{independence_test}}}
\examples{
distance_correlation_sqr(iris$Sepal.Length, iris$Petal.Length)
distance_correlation_sqr(iris[, 1:2], iris[, 3:4], exact = TRUE)
bias_corrected_distance_correlation_sqr(mtcars$mpg, mtcars[, c("hp", "wt")])
partial_distance_correlation(trees$Girth, trees$Volume, trees$Height)
distance_correlation_sqr(airquality$Ozone, airquality$Temp, na.action = na.omit)
}
