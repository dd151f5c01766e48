// Number text is formatted and parsed between the steps of a run, whose
// floating-point errors are judged from the sticky flags. Code that switches
// the rounding mode or raises flags of its own restores the whole
// environment on leaving, so a run sees neither.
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
