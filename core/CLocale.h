// The "C" locale as an object, for conversions that must read and write "."
// whatever the process's LC_NUMERIC says (strtold_l, uselocale around printf).
#pragma once

#include <locale.h>

namespace parvelin {

locale_t CLocale();

}  // namespace parvelin
