\name{fit_scales}
\alias{fit_scales}
\alias{print.parvelin_scale_fit}
\title{Fit the Scales of the Similarity Measure}
\description{
Fits the scales sx and sy of the similarity correlation (or, for complex
samples, of the total similarity coherence) as the tool's \code{--fit} does:
two Hooke-Jeeves searches over the scales' logarithms, the first maximising
the similarity covariance, the second the correlation.
}
\usage{
fit_scales(x, y, alpha = 2, exact = FALSE, na.action = na.fail, threads = NULL)
\method{print}{parvelin_scale_fit}(x, digits = getOption("digits"), ...)
}
\arguments{
  \item{x, y}{the sample's sides, real or complex.}
  \item{alpha}{the exponent of the distances.}
  \item{exact, na.action, threads}{as for \code{\link{distance_correlation_sqr}}.}
  \item{digits, ...}{for printing.}
}
\value{
A list of class \code{"parvelin_scale_fit"}: \code{sx}, \code{sy} (the fitted
scales), \code{value} (the fitted correlation or total coherence),
\code{log_sx}, \code{log_sy} (the scales' logarithms) and \code{evaluations}
(of both searches); with \code{exact = TRUE} also \code{exact}, their texts.
}
\examples{
fit <- fit_scales(trees$Girth, trees$Volume)
fit
similarity_correlation(trees$Girth, trees$Volume, sx = fit$sx, sy = fit$sy)
}
