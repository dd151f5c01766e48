// The quantities a run reads and computes, named as the tool reports them.
// The window maps each to one of its fields; nothing here knows a field.
#pragma once

namespace parvelin {

enum class Quantity {
    // Inputs, read from their texts in this order of the user's view.
    Noise,
    Alpha,
    SX,
    SY,
    Re,
    Im,
    // Results, and the scales after a fit.
    DistCorr,
    SimCorr,
    DistCohTot,
    DistCohRe,
    DistCohIm,
    SimCohTot,
    SimCohRe,
    SimCohIm,
    // Of the tool's analyses only; the window shows neither.
    BcDistCorr,
    PartialDistCorr,
};
constexpr int QuantityCount = static_cast<int>(Quantity::PartialDistCorr) + 1;
constexpr int InputCount = static_cast<int>(Quantity::Im) + 1;

// "noise", "alpha", "sx", "sy", "re", "im", "distCorr", "simCorr",
// "distCohTot", ..., "simCohIm", "bcDistCorr", "partialDistCorr".
const char* QuantityName(Quantity Q);

}  // namespace parvelin
