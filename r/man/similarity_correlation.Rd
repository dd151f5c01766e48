\name{similarity_correlation}
\alias{similarity_correlation}
\title{Similarity Correlation}
\description{
The kernel similarity correlation of x and y (the tool's \code{simCorr}): the
normalised inner product of the centred matrices of the similarities
\eqn{\exp(-d^\alpha / s)}{exp(-d^alpha / s)}, in 80-bit precision.
}
\usage{
similarity_correlation(x, y, alpha = 2, sx = 1, sy = 1, exact = FALSE,
                       na.action = na.fail, threads = NULL)
}
\arguments{
  \item{x, y}{the sample's sides, as for \code{\link{distance_correlation_sqr}}.}
  \item{alpha}{the exponent of the distances.}
  \item{sx, sy}{the scales of x and y. A number is a double (0.1 is not the
    tool's \code{--sx 0.1}); a text such as \code{"0.1"} is read to the
    nearest 80-bit number, as the tool reads it.}
  \item{exact, na.action, threads}{as for \code{\link{distance_correlation_sqr}}.}
}
\value{A number, the 80-bit result rounded once to a double.}
\seealso{\code{\link{fit_scales}}, which finds the scales that maximise it.}
\examples{
similarity_correlation(iris$Sepal.Length, iris$Petal.Length)
similarity_correlation(iris$Sepal.Length, iris$Petal.Length, alpha = 1, sx = "0.1", sy = 2)
}
