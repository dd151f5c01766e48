// The entry points R's .Call reaches, registered by name so that no other
// symbol of the library is looked up.
#include <R.h>
#include <R_ext/Rdynload.h>
#include <Rinternals.h>

extern "C" {
// .Call passes arguments and results as SEXP, so the count in each row of the table below has to
// equal the number of parameters declared here.
SEXP parvelin_analyze(SEXP, SEXP, SEXP, SEXP, SEXP, SEXP, SEXP, SEXP, SEXP, SEXP, SEXP);
SEXP parvelin_analysis_fault(SEXP, SEXP, SEXP, SEXP, SEXP, SEXP, SEXP);
SEXP parvelin_dependence(SEXP, SEXP, SEXP, SEXP, SEXP, SEXP, SEXP, SEXP, SEXP, SEXP, SEXP, SEXP);
SEXP parvelin_dependence_names();
SEXP parvelin_constants();
SEXP parvelin_first_non_finite(SEXP);

// R runs this function when it loads the library and finds it by its name, R_init_ followed by the
// library's name.
void R_init_parvelin(DllInfo* Library) {
    static const R_CallMethodDef Calls[] = {
        {"parvelin_analyze", reinterpret_cast<DL_FUNC>(reinterpret_cast<void (*)()>(&parvelin_analyze)), 11},
        {"parvelin_analysis_fault", reinterpret_cast<DL_FUNC>(reinterpret_cast<void (*)()>(&parvelin_analysis_fault)), 7},
        {"parvelin_dependence", reinterpret_cast<DL_FUNC>(reinterpret_cast<void (*)()>(&parvelin_dependence)), 12},
        {"parvelin_dependence_names", reinterpret_cast<DL_FUNC>(reinterpret_cast<void (*)()>(&parvelin_dependence_names)), 0},
        {"parvelin_constants", reinterpret_cast<DL_FUNC>(reinterpret_cast<void (*)()>(&parvelin_constants)), 0},
        {"parvelin_first_non_finite", reinterpret_cast<DL_FUNC>(reinterpret_cast<void (*)()>(&parvelin_first_non_finite)), 1},
        {nullptr, nullptr, 0}};
    // The null arguments stand for the .C, .Fortran and .External tables, as none of those
    // routines are registered.
    R_registerRoutines(Library, nullptr, Calls, nullptr, nullptr);
    R_useDynamicSymbols(Library, FALSE);
    // From here on a routine named by a character string is refused, so R code must call through
    // the registered symbol objects.
    R_forceSymbols(Library, TRUE);
}
}
