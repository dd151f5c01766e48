\name{dependence_matrix}
\alias{dependence_matrix}
\alias{print.parvelin_dependence}
\alias{plot.parvelin_dependence}
\title{Dependence Matrix of a Table's Columns, and its Heatmap}
\description{
The dependence of every pair of columns of \code{x}, or of each column
against the group \code{against}, as the tool's \code{matrix} command
computes it: each pair analysed as \code{parvelin-cli stats} analyses it,
the tests' p-values adjusted for the number of pairs as \code{p.adjust}
adjusts them, the columns ordered by average-linkage clustering on 1 minus
the first measure. \code{plot()} draws the heatmap.
}
\usage{
dependence_matrix(x, measure = "distance", test = NULL, adjust = "bh", against = NULL,
                  permutations = 0, seed = NULL, ..., threads = NULL)

\method{plot}{parvelin_dependence}(x, main = NULL,
     col = hcl.colors(64, "YlOrRd", rev = TRUE), mark = 0.05, ...)
}
\arguments{
  \item{x}{a numeric matrix or data frame, a column a variable (its column
    names name them); \code{NA} is a missing value, which each pair leaves
    out with its row. For \code{plot()}, the result.}
  \item{measure}{one or more of \code{"distance"}, \code{"bias-corrected"},
    \code{"similarity"}, \code{"pearson"} and \code{"spearman"}; the first
    makes the matrix, orders the heatmap and ranks the pairs where no test
    ran.}
  \item{test}{\code{NULL} (none, unless \code{permutations} are given),
    \code{"permutation"}, or \code{"t"} or \code{"chi-square"} of the
    bias-corrected measure, which must be among the measures.}
  \item{adjust}{\code{"bh"}, \code{"by"}, \code{"holm"},
    \code{"bonferroni"} or \code{"none"}, as \code{p.adjust}'s methods.}
  \item{against}{\code{NULL}, or a numeric vector, matrix or data frame of
    as many rows: each column of \code{x} against this group.}
  \item{permutations}{of each pair's permutation test, 0 (none) to 1000000.}
  \item{seed}{of the permutation tests, 0 to 4294967295; without one each
    pair draws its own.}
  \item{...}{\code{alpha}, \code{sx}, \code{sy} of the similarity measure
    (numbers, or decimal texts read to 80 bits), \code{standardize = TRUE}
    to divide each column by its standard deviation first, and
    \code{exact = TRUE} to add each value's hexadecimal text to the pairs.
    For \code{plot()}, passed to \code{image()}.}
  \item{threads}{as for \code{\link{distance_correlation_sqr}}.}
  \item{main, col}{the heatmap's title and colours.}
  \item{mark}{pairs whose q-value is below it are marked with a star.}
}
\value{
A matrix of class \code{"parvelin_dependence"}: the first measure's value of
each pair (\code{NA} on the diagonal and where a pair had too few rows), the
columns in the order of \code{x}; against a group one column. Its
attributes: \code{p.value} and \code{q.value}, matrices of the same shape
of the first measure a test ran on (named by \code{tested}); \code{pairs}, a data frame of every pair best first (x, y,
n, each measure's value, with a test its \code{.p.value} and
\code{.q.value}, with \code{exact = TRUE} its \code{.hex}); \code{order},
the columns' names in the clustering's order (against a group: ranked);
\code{measure}, \code{tested}, \code{adjust} and \code{seed}. \code{plot()}
draws the first measure's heatmap in the clustering's order with a colour
key, each pair whose q-value is below \code{mark} starred.
}
\examples{
m <- dependence_matrix(mtcars[, c("mpg", "cyl", "disp", "hp", "wt", "qsec")],
                       measure = c("distance", "bias-corrected"), test = "t")
m
head(attr(m, "pairs"))
plot(m)
dependence_matrix(mtcars[, c("disp", "hp", "wt")], against = mtcars$mpg)
}
