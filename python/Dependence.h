// The dependence matrix in the compiled core: a two-dimensional array's
// columns in, every pair's values, p-values and q-values out.
#pragma once

#include <pybind11/pybind11.h>

namespace parvelin::python {

void BindDependence(pybind11::module_& Module);

}  // namespace parvelin::python
