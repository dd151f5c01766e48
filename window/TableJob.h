// One analysis of a user's table as the window's "Open table..." runs it on
// a worker thread: the table read with the chosen columns, split into X and
// Y, analysed on an engine of its own on the path its size asks for. Cancel
// and progress pass through the job's flag and receiver.
#pragma once

#include <atomic>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "run/Analysis.h"
#include "run/AnalysisNotes.h"
#include "run/AnalysisOptions.h"
#include "table/TableReading.h"

namespace parvelin {

struct TableJobInputs {
    std::string Path;
    TableReading Reading;
    std::string XColumns;  // as the tool's --x and --y take them
    std::string YColumns;
    AnalysisOptions Analysis;
};

struct TableJobResult {
    AnalysisRecord Record;
    std::vector<std::string> XNames;  // the chosen columns' header names; empty without a header
    std::vector<std::string> YNames;
    long RowsOmitted = 0;
    std::vector<AnalysisNote> Notes;  // of the measures' zeros
};

// The step a job is in, with its counts: the scale fit counts evaluations
// (of no known total), the measures their share done (of 1000), each
// permutation test its permutations, the tests one after another.
enum class TableJobStep { FittingScales, Measures, Permutations };

struct TableJobProgress {
    TableJobStep Step = TableJobStep::Measures;
    long long Done = 0;
    long long Total = 0;  // 0: not known
    int Test = 0;         // of the permutation tests, from 0
    int Tests = 0;
};

// A permutation test asked for on more rows than its N×N matrices may have.
class TooManyRowsToPermute : public std::runtime_error {
public:
    TooManyRowsToPermute(int Rows, int P, int Q)
        : std::runtime_error("too many rows for a permutation test"), Rows(Rows), P(P), Q(Q) {}
    int Rows;
    int P;  // the columns of X and of Y
    int Q;
};

// Reads and analyses the table; TableReadError, TableFormatError,
// TooManyRowsToPermute, FloatError and a Cancelled escape. Progress hears
// where the job is, on the calling thread.
TableJobResult RunTableJob(const TableJobInputs& Inputs, const std::atomic<bool>& Cancel,
                           const std::function<void(const TableJobProgress&)>& Progress);

}  // namespace parvelin
