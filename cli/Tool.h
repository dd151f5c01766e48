// The whole tool behind main: dispatches the subcommand and turns every
// error into its message and exit code.
#pragma once

#include <atomic>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "table/SampleTable.h"
#include "large/PassShares.h"
#include "permutation/PermutationRun.h"
#include "run/Study.h"

namespace parvelin {

enum ExitCode {
    ExitSuccess = 0,
    ExitFailure = 1,  // a computation error, a file that cannot be read or written
    ExitUsage = 2,    // a bad option or value, a bad table
    // Ctrl-C or SIGTERM: the shell's code for a command ended by SIGINT; the
    // tool itself then ends by the signal it received.
    ExitInterrupted = 130,
};

// What the tool may use of its process beyond its arguments.
struct ToolContext {
    const std::atomic<bool>* Interrupt = nullptr;  // set when the user asks the tool to stop
    std::FILE* ProgressStream = nullptr;           // where a progress line may be drawn
    // When the tool is one of several processes of a job, each computing the
    // same command: how they share the permutations, the units of a study
    // and the passes of the streamed statistics, how the table reaches them all (given the reading of the table,
    // which one of them does), and whether this one writes the sample files,
    // the rows of a study and the plots (only one should). Empty or null: the
    // process is alone.
    PermutationShares* Shares = nullptr;
    StudyShares* Units = nullptr;
    large::PassShares* Passes = nullptr;
    std::function<SampleTable(const std::function<SampleTable()>& Read)> ShareTable;
    bool WritesFiles = true;
    // Writes the report to standard output; false if it could not be
    // written whole. Without it the report is left in Out.
    std::function<bool(const std::string&)> WriteOutput;
    // The name the tool's messages and help give it.
    std::string Program = "parvelin-cli";
};

// How the processes of the context's job share the work of a command: the
// permutations, the streamed passes, the units of a study and the reading of
// a table.
JobShares SharesOf(const ToolContext& Context);

// Args are the arguments after the program name. What is meant for standard
// output goes through Context.WriteOutput (or to Out), messages to Err; on an
// error or an interruption nothing is. A plot file is written only after the
// report was written successfully.
int ParvelinCli(const std::vector<std::string>& Args, std::string& Out, std::string& Err,
                const ToolContext& Context = {});

}  // namespace parvelin
