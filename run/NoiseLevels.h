// The noise levels of a study as the user writes them: a comma list
// ("0,0.25,0.5") or a range FROM:TO:STEP. Numbers use "." as the decimal
// separator in every locale, since "," separates the list.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "core/uVecMat.h"

namespace parvelin {

// A list or range that gives no usable levels; the message says what to change.
class BadNoiseLevels : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The most levels a study takes.
constexpr int MaxNoiseLevels = 1000;

// The levels in the order written; a range runs from FROM up to TO, which is
// included when it lies within a millionth of a step of FROM + k·STEP. Every
// level is a finite amplitude of 0 or more.
std::vector<Real> ParseNoiseLevels(const std::string& Text);

}  // namespace parvelin
