// End-to-end wall time of the ten experiment runs, each driven through the
// run engine exactly as a button click drives it (initial field texts, box
// ticked or not), once with the reference statistics and once with the fast
// ones. The runs write their sample files into a temporary folder.
//
//   parvelin_run_timer [--runs=LineButt,CmplxLinButt,...] [--fit=no|yes|both] [--no-reference]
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

#include "app/RunEngine.h"
#include "app/TextFields.h"

using namespace parvelin;

namespace {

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

[[noreturn]] void Usage(const std::string& Problem) {
    std::fprintf(stderr,
                 "%s\nusage: parvelin_run_timer [--runs=BUTTON,...] [--fit=no|yes|both] [--no-reference]\n"
                 "buttons:",
                 Problem.c_str());
    for (const RunRow& Row : RunTable) std::fprintf(stderr, " %s", Row.Button);
    std::fprintf(stderr, "\n");
    std::exit(2);
}

const RunRow* RowNamed(const std::string& Button) {
    for (const RunRow& Row : RunTable) {
        if (Button == Row.Button) return &Row;
    }
    Usage("unknown run: " + Button);
}

Options Parse(int Argc, char** Argv) {
    Options Result;
    for (int I = 1; I < Argc; ++I) {
        const std::string Argument = Argv[I];
        if (Argument.rfind("--runs=", 0) == 0) {
            std::istringstream List(Argument.substr(7));
            for (std::string Button; std::getline(List, Button, ',');) Result.Runs.push_back(RowNamed(Button));
        } else if (Argument == "--fit=no" || Argument == "--fit=yes" || Argument == "--fit=both") {
            Result.Plain = Argument != "--fit=yes";
            Result.Fit = Argument != "--fit=no";
        } else if (Argument == "--no-reference") {
            Result.Reference = false;
        } else {
            Usage("unknown option: " + Argument);
        }
    }
    if (Result.Runs.empty()) {
        for (const RunRow& Row : RunTable) Result.Runs.push_back(&Row);
    }
    return Result;
}

Timing TimeRun(const RunRow& Row, bool Fit, const Statistics& Stats, RunState& State) {
    TextFields Fields;
    Fields.Maximize = Fit;
    const auto Start = std::chrono::steady_clock::now();
    Timing Result;
    Result.Fit = RunExperiment(Row, State, Fields, Stats);
    Result.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
    return Result;
}

double PeakResidentMegabytes() {
    rusage Usage{};
    getrusage(RUSAGE_SELF, &Usage);
    return Usage.ru_maxrss / 1024.0;
}

}  // namespace

int main(int Argc, char** Argv) {
    const Options Chosen = Parse(Argc, Argv);

    char Folder[] = "/tmp/parvelin-run-timer-XXXXXX";
    if (mkdtemp(Folder) == nullptr || chdir(Folder) != 0) {
        std::perror("temporary folder");
        return 1;
    }
    // Six sample matrices: too large for the stack, as in the window.
    const auto State = std::make_unique<RunState>();

    std::printf("%-15s %-4s %12s %10s %8s %12s %10s\n", "run", "fit", "reference s", "fast s", "ratio",
                "evaluations", "peak MB");
    int Status = 0;
    for (const RunRow* Row : Chosen.Runs) {
        for (const bool Fit : {false, true}) {
            if (Fit ? !Chosen.Fit : !Chosen.Plain) continue;
            try {
                const Timing Fast = TimeRun(*Row, Fit, FastStatistics, *State);
                std::optional<Timing> Reference;
                if (Chosen.Reference) Reference = TimeRun(*Row, Fit, ReferenceStatistics, *State);

                char ReferenceText[32] = "-";
                char Ratio[32] = "-";
                char Evaluations[32] = "-";
                if (Reference) {
                    std::snprintf(ReferenceText, sizeof ReferenceText, "%.3f", Reference->Seconds);
                    std::snprintf(Ratio, sizeof Ratio, "%.1f", Reference->Seconds / Fast.Seconds);
                }
                if (Fast.Fit) {
                    std::snprintf(Evaluations, sizeof Evaluations, "%d+%d", Fast.Fit->Covariance.Evaluations,
                                  Fast.Fit->Correlation.Evaluations);
                }
                std::printf("%-15s %-4s %12s %10.3f %8s %12s %10.1f\n", Row->Button, Fit ? "yes" : "no",
                            ReferenceText, Fast.Seconds, Ratio, Evaluations, PeakResidentMegabytes());
            } catch (const std::exception& Error) {
                std::printf("%-15s %-4s failed: %s\n", Row->Button, Fit ? "yes" : "no", Error.what());
                Status = 1;
            }
            std::fflush(stdout);
        }
    }
    std::filesystem::current_path("/");
    std::filesystem::remove_all(Folder);
    return Status;
}
