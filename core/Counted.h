// A count in a message with its noun, singular for one: "1 row", "3 rows".
#pragma once

#include <string>

namespace parvelin {

inline std::string Counted(long long N, const std::string& Noun) {
    return std::to_string(N) + " " + Noun + (N == 1 ? "" : "s");
}

}  // namespace parvelin
