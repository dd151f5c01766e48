// The words of the matrix command: the ranked pairs as text or JSON, and
// the square matrix for --matrix-out.
#pragma once

#include <string>
#include <vector>

#include "dependence/DependenceMatrix.h"
#include "dependence/PairCsv.h"

namespace parvelin {

// What a report of the matrix command says besides the record.
// Its Names are the paired columns', AgainstNames the group's (empty
// without --against).
struct MatrixFacts : PairNames {
    std::string File;
    int Rows = 0;
    bool Pairwise = false;
    int Top = 0;  // 0: every pair
};

// The pairs ranked, a line each, under a line naming the columns.
std::string MatrixText(const MatrixFacts& Facts, const DependenceRequest& Request, const DependenceRecord& Record);
std::string MatrixJson(const MatrixFacts& Facts, const DependenceRequest& Request, const DependenceRecord& Record,
                       bool Exact);

// --out: PairCsvHeader, then PairCsvRow of each pair (dependence/PairCsv.h).

// --matrix-out: the first measure, with the names as the first row and
// column (against a group: a column of names and one of values); the
// diagonal and pairs not computed are empty cells.
std::string MatrixCsv(const MatrixFacts& Facts, const DependenceRecord& Record);

}  // namespace parvelin
