#include "run/DecimalStrings.h"

#include <cstdio>
#include <cstdlib>
#include <locale.h>

#include "core/CLocale.h"

namespace parvelin {
namespace {

// printf reads the decimal point from the thread's locale; the C locale is
// selected for the one call so that no setting of the process can turn it
// into a ",".
std::string PrintInC(const char* Format, Real Value, int Digits = 0) {
    const locale_t Previous = uselocale(CLocale());
    char Text[64];
    std::snprintf(Text, sizeof Text, Format, Digits, Value);
    uselocale(Previous);
    return Text;
}

}  // namespace

std::string DecimalString(Real Value) { return PrintInC("%.*Le", Value, 20); }

std::string ShortestDecimal(Real Value) {
    // 21 significant digits always read back (see DecimalString).
    for (int Digits = 1;; ++Digits) {
        const std::string Text = PrintInC("%.*Lg", Value, Digits);
        if (Digits == 21 || strtold_l(Text.c_str(), nullptr, CLocale()) == Value) return Text;
    }
}

std::string HexString(Real Value) { return PrintInC("%.*La", Value, -1); }

}  // namespace parvelin
