// Reals between R and the computation: a parameter given as a double or as
// a decimal text, and results returned as doubles, each the 80-bit value
// rounded once, with on request the exact texts the tool prints.
#pragma once

#include <string>
#include <vector>

#include "core/uVecMat.h"

#include <Rcpp.h>

namespace parvelin::r {

// A number (a double), or a text read as the tool reads --sx, to the 80-bit
// number nearest it.
Real ParameterOf(SEXP Given);

Rcpp::NumericVector Doubles(const std::vector<Real>& Values, const std::vector<std::string>& Names = {});

// A character matrix with a row each (named by Names), the columns "decimal"
// (21 significant digits) and "hex".
Rcpp::CharacterMatrix ExactOf(const std::vector<Real>& Values, const std::vector<std::string>& Names);

}  // namespace parvelin::r
