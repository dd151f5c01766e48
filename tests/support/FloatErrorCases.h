// The error a computation ends with, for tables of error cases:
// EXPECT_EQ(FloatErrorOf([&] { ... }), Case.Message) << Case.Name;
#pragma once

#include <string>

#include "core/FloatErrors.h"

namespace parvelin {

// The message of the FloatError that Compute ends with, or "" when it ends
// without one.
template <typename Computation>
std::string FloatErrorOf(Computation&& Compute) {
    try {
        Compute();
    } catch (const FloatError& E) {
        return E.what();
    }
    return "";
}

}  // namespace parvelin
