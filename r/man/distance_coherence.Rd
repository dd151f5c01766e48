\name{distance_coherence}
\alias{distance_coherence}
\alias{similarity_coherence}
\title{Distance and Similarity Coherence of Complex Samples}
\description{
The distance coherence and the similarity coherence of two complex samples:
the total (the tool's \code{distCohTot}, \code{simCohTot}) and the shares of
the real and the imaginary part.
}
\usage{
distance_coherence(x, y, exact = FALSE, na.action = na.fail, threads = NULL)
similarity_coherence(x, y, alpha = 2, sx = 1, sy = 1, exact = FALSE,
                     na.action = na.fail, threads = NULL)
}
\arguments{
  \item{x, y}{complex vectors or matrices (real ones count as complex with
    imaginary parts 0), of equal rows.}
  \item{alpha, sx, sy}{as for \code{\link{similarity_correlation}}.}
  \item{exact, na.action, threads}{as for \code{\link{distance_correlation_sqr}};
    the \code{"exact"} attribute has a row per part.}
}
\value{A numeric vector named \code{total}, \code{real} and \code{imaginary}.}
\examples{
z <- complex(real = precip[1:30], imaginary = rivers[1:30])
distance_coherence(z, z^2)
similarity_coherence(z / 100, sqrt(z), sx = 2, sy = 2)
}
