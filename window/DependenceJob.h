// One dependence matrix of a user's table as the window's "Dependence
// matrix..." computes it on a worker thread: the table read with the chosen
// columns (by default every numeric one) and the group they are set against,
// checked in the dialog's words, then every pair computed as the tool's
// matrix command computes it. Cancel and progress pass through the job's
// flag and receiver.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "dependence/DependenceMatrix.h"
#include "dependence/PairCsv.h"
#include "table/TableReading.h"

namespace parvelin {

struct DependenceJobInputs {
    std::string Path;
    TableReading Reading;
    std::string Columns;  // as the tool's --columns and --against take them; empty: every numeric column
    std::string Against;  // empty: every pair of the columns
    bool Pairwise = false;
    DependenceRequest Request;
};

struct DependenceJobResult {
    PairNames Names;  // the table's names, or the columns' numbers in the file
    std::vector<int> Sources;  // the columns' numbers in the file, the group's last
    DependenceRecord Record;
    long RowsOmitted = 0;
};

// Reads the table and computes every pair; TableReadError, TableFormatError,
// a std::runtime_error naming the dialog's controls, FloatError and a
// Cancelled escape. Progress hears of each pair finished, on any thread but
// one at a time.
DependenceJobResult RunDependenceJob(const DependenceJobInputs& Inputs, const std::atomic<bool>& Cancel,
                                     const std::function<void(std::size_t Finished, std::size_t Pairs)>& Progress);

}  // namespace parvelin
