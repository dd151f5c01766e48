// One analysis as every front end asks for it: a table (a file with its
// reading, or one already read) and its column groups, or a sample already
// in memory, and the analysis's options, in; the record and its notes out.
// The job reads the table, checks the options and the sample against each
// other, splits the columns into X, Y and Z, chooses the path by the size,
// analyses the sample and judges its notes: a front end turns its own
// inputs into the job, calls it once, and words its record, its notes and
// its refusals (AnalysisRefused) in its own terms.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "run/Analysis.h"
#include "run/AnalysisChecks.h"
#include "run/AnalysisNotes.h"
#include "run/AnalysisOptions.h"
#include "run/JobControl.h"
#include "run/Run.h"
#include "engine/Engine.h"
#include "table/SampleTable.h"
#include "table/TableReader.h"
#include "table/TableReading.h"

namespace parvelin {

// A table and which of its columns make X, Y and Z.
struct TableSource {
    std::string Path;  // read with Reading, unless the table is given
    TableReading Reading;
    std::optional<SampleTable> Given;  // a table already read with Groups or the leading columns
    // X's, Y's and (of the partial measure) Z's columns; empty: X the first
    // P coordinates and Y the next Q.
    std::vector<ColumnGroup> Groups;
    int P = 1;
    int Q = 1;
    bool Complex = false;  // a real and an imaginary column per coordinate
};

// The columns a table source takes: its groups, or the leading ones.
ColumnRequest ColumnsOf(const TableSource& Source);

struct AnalysisJob {
    std::optional<TableSource> Table;  // a table, else Sample
    RunSample Sample;                   // a sample in memory, taken by the job
    AnalysisOptions Options;
};

// What a table gave the analysis.
struct TableFacts {
    int Rows = 0;            // used
    long RowsOmitted = 0;    // left out for a missing value
    int Columns = 0;         // of the file, chosen or not
    int P = 0;               // the coordinates of X and Y, and Z's columns
    int Q = 0;
    int G = 0;
    // The chosen columns' header names side by side (X's, Y's, Z's); empty
    // when the table has no header line.
    std::vector<std::string> Names;
};

struct AnalysisJobRecord {
    AnalysisRecord Analysis;
    std::optional<TableFacts> Table;  // of a table source
    // A guessed header and the rows left out first (of a table), then the
    // zeros' notes (run/AnalysisNotes.h).
    std::vector<AnalysisNote> Notes;
};

// Hears of the job as it goes: of the table as read, before anything is
// checked against it (a front end's own refusals of the layout go here),
// then of the sample as analysed and of each result.
class AnalysisListener : public RunObserver {
public:
    virtual void TableRead(const TableFacts&) {}
};

// Runs the job on an engine of its own on Pool, of the path the sample's size
// asks for (AnalysisPath). The control's flag stops the reading and the long
// steps, its table share reads a table once for the processes of a job.
// Errors escape as they are raised: AnalysisRefused before anything is
// computed, TableReadError and TableFormatError of the table, FloatError of
// the computations, Cancelled.
AnalysisJobRecord RunAnalysisJob(AnalysisJob Job, WorkerPool& Pool, const JobControl& Control,
                                 AnalysisListener& Listener);
// A sample in memory on the caller's engine, which must be on the path
// AnalysisPath gives for its rows.
AnalysisJobRecord RunAnalysisJob(AnalysisJob Job, Engine& E, const JobControl& Control = JobControl());

}  // namespace parvelin
