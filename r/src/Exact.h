// Reals as R returns them: doubles, each the 80-bit value rounded once, and
// on request the exact texts the tool prints.
#pragma once

#include <string>
#include <vector>

#include "core/uVecMat.h"

#include <Rcpp.h>

namespace parvelin::r {

Rcpp::NumericVector Doubles(const std::vector<Real>& Values, const std::vector<std::string>& Names = {});

// A character matrix with a row each (named by Names), the columns "decimal"
// (21 significant digits) and "hex".
Rcpp::CharacterMatrix ExactOf(const std::vector<Real>& Values, const std::vector<std::string>& Names);

}  // namespace parvelin::r
