// The error that ends a computation whose caller asked it to stop (a cancel
// flag it checks between its steps): the one kind of stop every step raises,
// from reading a table to a study's units. Callers that offer a stop catch it
// apart from every failure; what they must tell apart is its cause.
#pragma once

#include <stdexcept>

namespace parvelin {

// Who stopped the computation: its own caller (a Cancel button, Ctrl-C, the
// interpreter's exit), or another process of the job it is part of (an MPI
// rank that failed or was interrupted).
enum class StopCause { Caller, OtherProcess };

class Cancelled : public std::runtime_error {
public:
    explicit Cancelled(StopCause Cause = StopCause::Caller)
        : std::runtime_error(Cause == StopCause::Caller ? "cancelled" : "another rank stopped the job"),
          Cause(Cause) {}

    StopCause Why() const { return Cause; }

private:
    StopCause Cause;
};

}  // namespace parvelin
