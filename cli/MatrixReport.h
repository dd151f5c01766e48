// The words of the matrix command: the ranked pairs as text or JSON, a
// pair's CSV row for --out, and the square matrix for --matrix-out.
#pragma once

#include <string>
#include <vector>

#include "dependence/DependenceMatrix.h"

namespace parvelin {

// What a report of the matrix command says besides the record.
struct MatrixFacts {
    std::string File;
    int Rows = 0;
    std::vector<std::string> Names;         // of the paired columns
    std::vector<std::string> AgainstNames;  // of the group; empty without --against
    bool Pairwise = false;
    int Top = 0;  // 0: every pair
};

// The name of a pair's Y: the column's, or the group's names joined by commas.
std::string PairYName(const MatrixFacts& Facts, const DependencePair& Pair);

// The pairs ranked, a line each, under a line naming the columns.
std::string MatrixText(const MatrixFacts& Facts, const DependenceRequest& Request, const DependenceRecord& Record);
std::string MatrixJson(const MatrixFacts& Facts, const DependenceRequest& Request, const DependenceRecord& Record,
                       bool Exact);

// --out: the header, then one row per pair; the q-values' cells empty until
// every pair is known.
std::string PairCsvHeader(const DependenceRequest& Request);
std::string PairCsvRow(const MatrixFacts& Facts, const DependenceRequest& Request, const DependencePair& Pair);

// --matrix-out: the first measure, with the names as the first row and
// column (against a group: a column of names and one of values); the
// diagonal and pairs not computed are empty cells.
std::string MatrixCsv(const MatrixFacts& Facts, const DependenceRecord& Record);

}  // namespace parvelin
