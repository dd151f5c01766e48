/*
 * Creates the locale on the first call and reuses it afterwards.
 */
#include "core/CLocale.h"

namespace parvelin {

locale_t CLocale() {
    static const locale_t Locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return Locale;
}

}  // namespace parvelin
