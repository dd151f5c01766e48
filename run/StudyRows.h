// The rows of a study as a CSV file holds them: one line per repetition and
// measure, as the tool's --out writes them and the study dialog saves them.
#pragma once

#include <string>
#include <vector>

#include "run/Study.h"

namespace parvelin {

// The header line of the rows, then the lines of Rows, each ended by "\n".
std::string StudyCsvHeader();
std::string StudyCsvRows(const StudyRequest& Request, const std::vector<StudyRow>& Rows);

}  // namespace parvelin
