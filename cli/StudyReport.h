// What "study" prints: a table with one line per noise level, or one JSON
// object whose "levels" hold, per level, each measure's power, its 95 %
// Wilson interval, mean and standard deviation; and the CSV row of each
// repetition and measure for --out.
#pragma once

#include <string>
#include <vector>

#include "run/Study.h"
#include "run/StudyRows.h"

namespace parvelin {

std::string FormatStudyText(const StudyRecord& Record);
std::string FormatStudyJson(const StudyRecord& Record);

}  // namespace parvelin
