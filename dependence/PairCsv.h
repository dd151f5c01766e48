// A dependence matrix's pairs as CSV rows, one per pair, the same bytes for
// the tool's --out file and the window's "Save CSV...".
#pragma once

#include <string>
#include <vector>

#include "dependence/DependenceMatrix.h"

namespace parvelin {

// The names a pair's row shows: of the paired columns, and of the group
// (empty without one).
struct PairNames {
    std::vector<std::string> Names;
    std::vector<std::string> AgainstNames;
};

// The name of a pair's Y: the column's, or the group's names joined by commas.
std::string PairYName(const PairNames& Names, const DependencePair& Pair);

// The header, then one row per pair; the q-values' cells stay empty until
// every pair is known.
std::string PairCsvHeader(const DependenceRequest& Request);
std::string PairCsvRow(const PairNames& Names, const DependenceRequest& Request, const DependencePair& Pair);

// A cell quoted where its text holds a comma, a quote or a line break.
std::string CsvCell(const std::string& Text);

}  // namespace parvelin
