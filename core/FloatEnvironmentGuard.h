// The steps of a computation judge their floating-point errors from the
// sticky flags. Code between or beside them that switches the rounding mode
// or raises flags of its own (number text, a look at the sample's extremes)
// restores the whole environment on leaving, so the steps see neither.
#pragma once

#include <cfenv>

namespace parvelin {

class FloatEnvironmentGuard {
public:
    FloatEnvironmentGuard() { std::fegetenv(&Saved); }
    ~FloatEnvironmentGuard() { std::fesetenv(&Saved); }
    FloatEnvironmentGuard(const FloatEnvironmentGuard&) = delete;
    FloatEnvironmentGuard& operator=(const FloatEnvironmentGuard&) = delete;

private:
    std::fenv_t Saved;
};

}  // namespace parvelin
