// Derivative-free minimisation by the Hooke–Jeeves pattern search.
#pragma once

#include <functional>

#include "core/uVecMat.h"

namespace parvelin {

// An objective: takes the parameter vector (which it may change) and returns
// the value to minimise. Plain functions and capturing lambdas both serve.
using TFunc = std::function<Real(VVector&)>;

// Minimises Function1 over coordinates 1..NK, starting at X0 with steps Delta.
// Exploratory moves try +Delta[K] then −Delta[K] on each coordinate in turn;
// after a successful exploration a pattern point 2·X1 − X0 is tried once;
// after a failed one all steps are halved, and the search ends when the
// largest halved step is at most EPS. Only strict improvements count.
// On return X0 is the best point, F0 its value and Delta the last steps;
// coordinates beyond NK keep their values. A search holds no state outside
// the call, so an objective may run a search of its own.
void HookeJeeves(int NK, VVector& X0, VVector& Delta, TFunc Function1, Real& F0, const Real& EPS);

}  // namespace parvelin
