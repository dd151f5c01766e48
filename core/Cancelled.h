// The error that ends a computation whose caller asked it to stop (a cancel
// flag it checks between its steps). Callers that offer a stop catch it apart
// from every failure.
#pragma once

#include <stdexcept>
#include <string>

namespace parvelin {

class Cancelled : public std::runtime_error {
public:
    explicit Cancelled(const std::string& What) : std::runtime_error(What) {}
};

}  // namespace parvelin
