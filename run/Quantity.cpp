/*
 * Gives a quantity its reported name by position: the table must follow the enumerators' order, so
 * DistCorr, value 6, finds "distCorr".
 */
#include "run/Quantity.h"

namespace parvelin {

const char* QuantityName(Quantity Q) {
    static const char* const Names[QuantityCount] = {
        "noise",      "alpha",     "sx",        "sy",        "re",       "im",       "distCorr",
        "simCorr",    "distCohTot", "distCohRe", "distCohIm", "simCohTot", "simCohRe", "simCohIm",
        "bcDistCorr", "partialDistCorr",
    };
    return Names[static_cast<int>(Q)];
}

}  // namespace parvelin
