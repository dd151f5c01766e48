library(testthat)
library(parvelin)

test_check("parvelin")
