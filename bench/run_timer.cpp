// End-to-end wall time of the ten experiment runs, each driven through the
// run engine exactly as a button click drives it (initial field texts, box
// ticked or not), once with the reference statistics and once with the fast
// ones. The runs write their sample files into a temporary folder.
//
//   parvelin_run_timer [--runs=line,cmplx-linear,...] [--fit=no|yes|both] [--no-reference]
//
// A reference fit takes minutes; --no-reference times the fast path alone.
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "run/Run.h"
#include "run/RunTable.h"
#include "engine/Engine.h"

using namespace parvelin;

namespace {

// Runs points into RunTable. Plain and Fit say whether to time the runs with the box unticked and
// ticked, and both may be set.
struct Options {
    std::vector<const RunRow*> Runs;
    bool Plain = true;
    bool Fit = true;
    bool Reference = true;
};

struct Timing {
    double Seconds = 0;
    std::optional<ScaleFitSummary> Fit;
};

// Ends with status 2, apart from the 1 of a failed run. The shapes are listed from RunTable
// itself, so the message follows the table. Being marked noreturn, it lets RowNamed end without a
// return value.
[[noreturn]] void Usage(const std::string& Problem) {
    std::fprintf(stderr,
                 "%s\nusage: parvelin_run_timer [--runs=SHAPE,...] [--fit=no|yes|both] [--no-reference]\n"
                 "shapes:",
                 Problem.c_str());
    for (const RunRow& Row : RunTable) std::fprintf(stderr, " %s", Row.Name);
    std::fprintf(stderr, "\n");
    std::exit(2);
}

// The loop variable must be a reference: the address handed out is that of the table's own row,
// which outlives the call.
const RunRow* RowNamed(const std::string& Name) {
    for (const RunRow& Row : RunTable) {
        if (Name == Row.Name) return &Row;
    }
    Usage("unknown run: " + Name);
}

Options Parse(int Argc, char** Argv) {
    Options Result;
    for (int I = 1; I < Argc; ++I) {
        const std::string Argument = Argv[I];
        // The prefix is seven characters long, so "--runs=line,cmplx-linear" leaves
        // "line,cmplx-linear" to split. Repeated options add to the list, and a name given twice
        // is run twice.
        if (Argument.rfind("--runs=", 0) == 0) {
            std::istringstream List(Argument.substr(7));
            for (std::string Name; std::getline(List, Name, ',');) Result.Runs.push_back(RowNamed(Name));
        } else if (Argument == "--fit=no" || Argument == "--fit=yes" || Argument == "--fit=both") {
            // Each flag is cleared only by the opposite choice: "no" gives Plain alone, "yes" Fit
            // alone and "both" leaves the two set. The last --fit option wins.
            Result.Plain = Argument != "--fit=yes";
            Result.Fit = Argument != "--fit=no";
        } else if (Argument == "--no-reference") {
            Result.Reference = false;
        } else {
            Usage("unknown option: " + Argument);
        }
    }
    // No names, or an empty --runs=, means the whole table in its own order.
    if (Result.Runs.empty()) {
        for (const RunRow& Row : RunTable) Result.Runs.push_back(&Row);
    }
    return Result;
}

// The clock covers the whole experiment, sample files included, and not the setting up of the
// inputs. Of the result only the fit summary is kept.
Timing TimeRun(const RunRow& Row, bool Fit, Engine& E, const std::string& Folder) {
    RunInputs Inputs;
    Inputs.FitScales = Fit;
    Inputs.OutputFolder = Folder;
    RunObserver Quiet;
    const auto Start = std::chrono::steady_clock::now();
    Timing Result;
    Result.Fit = RunExperiment(Row, Inputs, E, Quiet).Fit;
    Result.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
    return Result;
}

// The peak of the process so far, which never falls: a row's figure also covers the runs before it
// and, unless switched off, the reference runs. Linux reports kilobytes.
double PeakResidentMegabytes() {
    rusage Usage{};
    getrusage(RUSAGE_SELF, &Usage);
    return Usage.ru_maxrss / 1024.0;
}

}  // namespace

int main(int Argc, char** Argv) {
    const Options Chosen = Parse(Argc, Argv);

    // An array and not a pointer to a literal, because mkdtemp writes the chosen name over the
    // X's.
    char Folder[] = "/tmp/parvelin-run-timer-XXXXXX";
    if (mkdtemp(Folder) == nullptr) {
        std::perror("temporary folder");
        return 1;
    }
    // One engine per path, kept over the runs as the window keeps its own.
    Engine Fast(StatisticsPath::Fast), Reference(StatisticsPath::Reference);

    std::printf("%-15s %-4s %12s %10s %8s %12s %10s\n", "run", "fit", "reference s", "fast s", "ratio",
                "evaluations", "peak MB");
    int Status = 0;
    for (const RunRow* Row : Chosen.Runs) {
        for (const bool Fit : {false, true}) {
            // Skips the variant that was not asked for; without a fit comes first for each run.
            if (Fit ? !Chosen.Fit : !Chosen.Plain) continue;
            try {
                const Timing FastTime = TimeRun(*Row, Fit, Fast, Folder);
                std::optional<Timing> ReferenceTime;
                if (Chosen.Reference) ReferenceTime = TimeRun(*Row, Fit, Reference, Folder);

                // The dashes stay in the columns that have no figure, when the reference is
                // switched off or the run has no fit.
                char ReferenceText[32] = "-";
                char Ratio[32] = "-";
                char Evaluations[32] = "-";
                if (ReferenceTime) {
                    std::snprintf(ReferenceText, sizeof ReferenceText, "%.3f", ReferenceTime->Seconds);
                    // How many times quicker the fast path is: 12 s against 1.5 s prints 8.0.
                    std::snprintf(Ratio, sizeof Ratio, "%.1f", ReferenceTime->Seconds / FastTime.Seconds);
                }
                if (FastTime.Fit) {
                    // The evaluations of the covariance fit and of the correlation fit, both from
                    // the fast run.
                    std::snprintf(Evaluations, sizeof Evaluations, "%d+%d", FastTime.Fit->Covariance.Evaluations,
                                  FastTime.Fit->Correlation.Evaluations);
                }
                std::printf("%-15s %-4s %12s %10.3f %8s %12s %10.1f\n", Row->Name, Fit ? "yes" : "no",
                            ReferenceText, FastTime.Seconds, Ratio, Evaluations, PeakResidentMegabytes());
            } catch (const std::exception& Error) {
                // A failed run costs only its own line; the loop goes on, and the exit status
                // tells of it at the end.
                std::printf("%-15s %-4s failed: %s\n", Row->Name, Fit ? "yes" : "no", Error.what());
                Status = 1;
            }
            // Shows each line as soon as it is ready even when the output goes to a file or pipe,
            // as the next one may take minutes.
            std::fflush(stdout);
        }
    }
    std::filesystem::remove_all(Folder);
    return Status;
}
