\name{parvelin-package}
\alias{parvelin-package}
\alias{parvelin}
\docType{package}
\title{Distance and Similarity Correlation in 80-Bit Precision}
\description{
The measures and tests of the \code{parvelin-cli} tool, computed by the same
engine: the squared distance correlation, its bias-corrected and partial
versions, the similarity correlation, the coherences of complex samples, the
scale fit and the tests of independence. The engine computes in 80-bit
extended precision; each result is that value rounded once to an R double,
and \code{exact = TRUE} adds the tool's 21-digit decimal and hexadecimal
texts of it.
}
\details{
A sample side is a numeric (or logical) vector, one coordinate, a matrix with
an observation a row and a coordinate a column, or a data frame of numeric
columns; complex vectors and matrices for the coherences. Rows of \code{x}
and \code{y} are paired by their index. \code{NA} is refused unless
\code{na.action = na.omit} (or \code{na.exclude}) drops the rows with one
from every side.

Larger computations run on threads of the package while R waits; Esc or
Ctrl-C stops them (at the next check of the computation) and interrupts the
call. \code{threads} sets how many threads share the work (default: all the
hardware runs at once); the results are the same for any number.
}
\seealso{
\code{\link{distance_correlation_sqr}}, \code{\link{independence_test}},
\code{\link{dependence_matrix}}
}
\keyword{package}
