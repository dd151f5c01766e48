// One analysis of a user's table as the window's "Open table..." runs it on
// a worker thread: the table read with the chosen columns, split into X and
// Y, analysed on an engine of its own on the path its size asks for. Cancel
// and progress pass through the job's flag and receiver.
#pragma once

#include <atomic>
#include <functional>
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

// Reads and analyses the table; TableReadError, TableFormatError, FloatError
// and a Cancelled escape. Progress hears the fraction done (negative while
// the step in work cannot tell it), on the calling thread.
TableJobResult RunTableJob(const TableJobInputs& Inputs, const std::atomic<bool>& Cancel,
                           const std::function<void(double)>& Progress);

}  // namespace parvelin
