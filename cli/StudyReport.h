// What "study" prints: a table with one line per noise level, or one JSON
// object whose "levels" hold, per level, each measure's power, its 95 %
// Wilson interval, mean and standard deviation; and the CSV row of each
// repetition and measure for --out.
#pragma once

#include <string>
#include <vector>

#include "run/Study.h"

namespace parvelin {

std::string FormatStudyText(const StudyRecord& Record);
std::string FormatStudyJson(const StudyRecord& Record);

// The header line of the rows, then the lines of Rows, each ended by "\n".
std::string StudyCsvHeader();
std::string StudyCsvRows(const StudyRequest& Request, const std::vector<StudyRow>& Rows);

}  // namespace parvelin
