/*
 * Carries numbers across the R boundary, inward as single parameters and outward as plain doubles
 * or as text that keeps the digits a double drops.
 */
#include "r/src/Reals.h"

#include <string>

#include "run/ExactText.h"
#include "run/NumberText.h"

namespace parvelin::r {

Real ParameterOf(SEXP Given) {
    // A text is parsed straight to Real, so "0.1" is not first rounded to a double, as a numeric
    // argument already is.
    if (TYPEOF(Given) == STRSXP) return StrToReal(Rcpp::as<std::string>(Given), ".", "");
    return Rcpp::as<double>(Given);
}

Rcpp::NumericVector Doubles(const std::vector<Real>& Values, const std::vector<std::string>& Names) {
    Rcpp::NumericVector Out(Values.size());
    for (std::size_t I = 0; I < Values.size(); ++I) Out[I] = static_cast<double>(Values[I]);
    if (!Names.empty()) Out.names() = Names;
    return Out;
}

Rcpp::CharacterMatrix ExactOf(const std::vector<Real>& Values, const std::vector<std::string>& Names) {
    Rcpp::CharacterMatrix Out(static_cast<int>(Values.size()), 2);
    for (std::size_t I = 0; I < Values.size(); ++I) {
        Out(I, 0) = DecimalString(Values[I]);
        Out(I, 1) = HexString(Values[I]);
    }
    // R rejects row names whose count differs from the rows, so Names needs one entry per value.
    Rcpp::rownames(Out) = Rcpp::CharacterVector(Names.begin(), Names.end());
    Rcpp::colnames(Out) = Rcpp::CharacterVector::create("decimal", "hex");
    return Out;
}

}  // namespace parvelin::r
